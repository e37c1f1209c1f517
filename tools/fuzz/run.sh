#!/bin/sh
# Seeds and runs the fuzz harnesses built by build.sh, all at once.
#   tools/fuzz/run.sh [SECONDS] [OUT] [HARNESS...]
# Seeds come from the built game data (BUILD, default build/), the stage
# scripts and the replay cases; a few hand-made files cover the bitmap depths
# and commands the data does not use. Crashes land in OUT/crashes/NAME/.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SECONDS_EACH=${1:-180}
OUT=${2:-/tmp/fuzz}
shift 2 2>/dev/null || shift $#
BUILD=${BUILD:-$ROOT/build}
PACK=$BUILD/tools/nadir-pack
DATA=$BUILD/data
S=$OUT/seeds
mkdir -p "$S/packed_file_fuzz" "$S/bitmap_fuzz" "$S/wave_fuzz" "$S/music_fuzz" \
  "$S/stage_script_fuzz" "$S/replay_input_fuzz"

for f in BOX.PIC COIN.PIC BULLET01.PIC Button.snd MENU.MUS; do
  [ -f "$DATA/$f" ] || continue
  cp "$DATA/$f" "$S/packed_file_fuzz/$f"
done
for f in BOX.PIC COIN.PIC BULLET01.PIC; do
  [ -f "$DATA/$f" ] && "$PACK" unpack "$DATA/$f" "$S/bitmap_fuzz/$f" >/dev/null
done
[ -f "$DATA/Button.snd" ] && "$PACK" unpack "$DATA/Button.snd" "$S/wave_fuzz/Button.wav" >/dev/null
[ -f "$DATA/MENU.MUS" ] && "$PACK" unpack "$DATA/MENU.MUS" "$S/music_fuzz/MENU.MID" >/dev/null
python3 "$ROOT/tools/fuzz/make_seeds.py" "$S"
cp "$ROOT"/data/*.SRT "$ROOT"/tests/e2e/cases/*.srt "$S/stage_script_fuzz/" 2>/dev/null || true
cp "$ROOT"/tests/e2e/cases/*.in "$S/replay_input_fuzz/" 2>/dev/null || true

max_len() {
  case $1 in
    packed_file_fuzz) echo 8192 ;;
    bitmap_fuzz) echo 4096 ;;
    wave_fuzz) echo 4096 ;;
    music_fuzz) echo 4096 ;;
    stage_script_fuzz) echo 8192 ;;
    *) echo 2048 ;;
  esac
}

NAMES=${*:-packed_file_fuzz bitmap_fuzz wave_fuzz music_fuzz stage_script_fuzz replay_input_fuzz}
for name in $NAMES; do
  mkdir -p "$OUT/corpus/$name" "$OUT/crashes/$name"
  (cd "$OUT/crashes/$name" && "$OUT/$name" "$OUT/corpus/$name" "$S/$name" \
    -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 \
    -max_len="$(max_len "$name")" -print_final_stats=1 >"$OUT/$name.log" 2>&1; \
    echo "$name finished: $?" >>"$OUT/$name.log") &
done
wait
for name in $NAMES; do tail -n 1 "$OUT/$name.log"; done
