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
PKG=$(pkg-config --cflags sdl2 SDL2_ttf SDL2_image fontconfig libenet)
LIBS=$(pkg-config --libs sdl2 SDL2_ttf SDL2_image fontconfig libenet)
FLAGS="-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined -I$ROOT -I$OUT/generated"
mkdir -p "$OUT/obj" "$OUT/obj-plain" "$OUT/generated/game/app"

# The headers CMake would configure, made the same way from project()'s version.
version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
sed "s/@PROJECT_VERSION@/$version/" "$ROOT/game/app/version.h.in" > "$OUT/generated/game/app/version.h.new"
cmp -s "$OUT/generated/game/app/version.h.new" "$OUT/generated/game/app/version.h" ||
  mv "$OUT/generated/game/app/version.h.new" "$OUT/generated/game/app/version.h"
rm -f "$OUT/generated/game/app/version.h.new"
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

# The headless backend and every layer above it, as one archive: every room
# of the game and the engine, so that a new room needs no change here.
LOWER=$(ls "$ROOT"/platform/shared/*.cpp "$ROOT"/platform/native/*.cpp "$ROOT"/platform/headless/*.cpp \
  $(ls -d "$ROOT"/platform/deferred 2>/dev/null | sed 's|$|/*.cpp|') "$ROOT"/engine/*/*.cpp)
UPPER=$(ls "$ROOT"/game/*/*.cpp)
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
  pids="${pids:-} $!"
done
# A harness that does not link fails the build.
failed=0
for pid in $pids; do wait "$pid" || failed=1; done
exit "$failed"
