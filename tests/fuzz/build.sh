#!/bin/sh
# Builds the fuzz harnesses with clang and libFuzzer, apart from the normal
# build: the game's libraries are compiled once more with coverage and the
# address and undefined-behaviour sanitizers into OUT (default /tmp/fuzz),
# then each harness is linked against them.
#   tests/fuzz/build.sh [OUT]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${1:-/tmp/fuzz}
CXX=${CXX:-clang++}
JOBS=${JOBS:-8}
PKG=$(pkg-config --cflags sdl2 SDL2_ttf SDL2_image fontconfig)
LIBS=$(pkg-config --libs sdl2 SDL2_ttf SDL2_image fontconfig)
FLAGS="-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined -I$ROOT"
mkdir -p "$OUT/obj" "$OUT/obj-plain"
# A changed header may change any object: then everything is compiled again.
if [ -f "$OUT/libnadir.a" ] && [ -n "$(find "$ROOT/platform" "$ROOT/engine" "$ROOT/game" "$ROOT/tools" \
    -name '*.h' -newer "$OUT/libnadir.a" | head -n 1)" ]; then
  rm -f "$OUT"/obj/*.o "$OUT"/obj-plain/*.o
fi

# Compiles each source given on standard input ("SOURCE OBJECT" lines) that
# is newer than its object, with the extra flags given.
compile() {
  while read -r src obj; do
    if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ]; then echo "$src $obj"; fi
  done | xargs -r -P "$JOBS" -L 1 sh -c "$CXX $FLAGS $1 $PKG -c \"\$0\" -o \"\$1\""
}

# The headless backend and every layer above it, as one archive.
LOWER=$(ls "$ROOT"/platform/shared/*.cpp "$ROOT"/platform/native/*.cpp "$ROOT"/platform/headless/*.cpp "$ROOT"/platform/deferred/*.cpp "$ROOT"/engine/*/*.cpp)
UPPER=$(ls "$ROOT"/game/app/*.cpp "$ROOT"/game/stage/*.cpp "$ROOT"/game/objects/*.cpp "$ROOT"/game/enemies/*.cpp \
  "$ROOT"/game/scores/*.cpp)
for src in $LOWER $UPPER; do echo "$src $OUT/obj/$(echo "${src#$ROOT/}" | tr / _).o"; done | compile -fsanitize=fuzzer-no-link
rm -f "$OUT/libnadir.a"
ar rcs "$OUT/libnadir.a" "$OUT"/obj/*.o

# The stage player spends its time in the game; the pixel work of the engine
# and the platform below it (decoding, expanding, blitting) has harnesses of
# its own, so there it is checked by the sanitizers without coverage, which
# would slow every pixel.
for src in $LOWER; do echo "$src $OUT/obj-plain/$(echo "${src#$ROOT/}" | tr / _).o"; done | compile -O2
rm -f "$OUT/libnadir-play.a"
ar rcs "$OUT/libnadir-play.a" "$OUT"/obj-plain/*.o "$OUT"/obj/game_*.o

for harness in "$ROOT"/tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$harness" .cpp)
  lib=$OUT/libnadir.a
  [ "$name" = stage_play_fuzz ] && lib=$OUT/libnadir-play.a
  echo "linking $name"
  # shellcheck disable=SC2086
  $CXX $FLAGS -fsanitize=fuzzer $PKG "$harness" "$lib" $LIBS -o "$OUT/$name" &
done
wait
