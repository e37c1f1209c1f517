#!/bin/sh
# Builds the fuzz harnesses with clang and libFuzzer, apart from the normal
# build: the game's libraries are compiled once more with coverage and the
# address and undefined-behaviour sanitizers into OUT (default /tmp/fuzz),
# then each harness is linked against them.
#   tools/fuzz/build.sh [OUT]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${1:-/tmp/fuzz}
CXX=${CXX:-clang++}
JOBS=${JOBS:-8}
PKG=$(pkg-config --cflags sdl2 SDL2_ttf fontconfig)
LIBS=$(pkg-config --libs sdl2 SDL2_ttf fontconfig)
FLAGS="-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined -I$ROOT"
mkdir -p "$OUT/obj"

# The headless backend and every layer above it, as one archive.
SOURCES=$(ls "$ROOT"/platform/*.cpp "$ROOT"/platform/headless/*.cpp "$ROOT"/engine/*/*.cpp \
  "$ROOT"/game/app/*.cpp "$ROOT"/game/stage/*.cpp "$ROOT"/game/objects/*.cpp "$ROOT"/game/enemies/*.cpp \
  "$ROOT"/game/scores/*.cpp)
for src in $SOURCES; do
  obj="$OUT/obj/$(echo "${src#$ROOT/}" | tr / _).o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ]; then echo "$src $obj"; fi
done | xargs -r -P "$JOBS" -L 1 sh -c "$CXX $FLAGS -fsanitize=fuzzer-no-link $PKG -c \"\$0\" -o \"\$1\""
rm -f "$OUT/libnadir.a"
ar rcs "$OUT/libnadir.a" "$OUT"/obj/*.o

for harness in "$ROOT"/tools/fuzz/*_fuzz.cpp; do
  name=$(basename "$harness" .cpp)
  echo "linking $name"
  # shellcheck disable=SC2086
  $CXX $FLAGS -fsanitize=fuzzer $PKG "$harness" "$OUT/libnadir.a" $LIBS -o "$OUT/$name" &
done
wait
