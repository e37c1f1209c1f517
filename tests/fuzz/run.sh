#!/bin/sh
# Seeds and runs the fuzz harnesses built by build.sh, all at once.
#   tests/fuzz/run.sh [SECONDS] [OUT] [HARNESS...]
# Seeds come from the built game data (BUILD, default build/), the stage
# scripts and the replay cases; a few hand-made files cover the bitmap depths
# and commands the data does not use, and the message reader's harness
# writes one online message of each kind. RUNS=N stops each harness after N
# inputs instead (SECONDS still bounds it); ONE_AT_A_TIME=1 runs the
# harnesses one after another. A crash, leak or timeout lands in
# OUT/crashes/NAME/. The run ends with a line per harness,
#   NAME executions=N exec_per_cpu_s=N cov=N ft=N findings=N
# and fails when a harness found anything or did not run.
set -eu
export LC_ALL=C  # the logs hold the inputs' bytes
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SECONDS_EACH=${1:-180}
OUT=${2:-/tmp/fuzz}
shift 2 2>/dev/null || shift $#
BUILD=${BUILD:-$ROOT/build}
PACK=$BUILD/tools/nadir-pack
DATA=$BUILD/data
S=$OUT/seeds
ALL="packed_file_fuzz bitmap_fuzz wave_fuzz music_fuzz stage_script_fuzz stage_play_fuzz replay_input_fuzz settings_fuzz message_fuzz"
for name in $ALL; do mkdir -p "$S/$name"; done

for f in BOX.PIC COIN.PIC BULLET01.PIC Button.snd MENU.MUS; do
  [ -f "$DATA/$f" ] || continue
  cp "$DATA/$f" "$S/packed_file_fuzz/$f"
done
for f in BOX.PIC COIN.PIC BULLET01.PIC; do
  [ -f "$DATA/$f" ] && "$PACK" unpack "$DATA/$f" "$S/bitmap_fuzz/$f" >/dev/null
done
[ -f "$DATA/Button.snd" ] && "$PACK" unpack "$DATA/Button.snd" "$S/wave_fuzz/Button.wav" >/dev/null
[ -f "$DATA/MENU.MUS" ] && "$PACK" unpack "$DATA/MENU.MUS" "$S/music_fuzz/MENU.MID" >/dev/null
python3 "$ROOT/tests/fuzz/make_seeds.py" "$S"
for name in stage_script_fuzz stage_play_fuzz; do
  cp "$ROOT"/data/*.SRT "$ROOT"/tests/e2e/cases/*.srt "$S/$name/" 2>/dev/null || true
done
cp "$ROOT"/tests/e2e/cases/*.in "$S/replay_input_fuzz/" 2>/dev/null || true
# One message of each kind, written by the game's own writer.
NADIR_FUZZ_SEEDS="$S/message_fuzz" "$OUT/message_fuzz"

# The longest input of each; a stage to play is read whole, so its script may
# be as long as the first stage's (about 9 KB) and a little more.
max_len() {
  case $1 in
    packed_file_fuzz) echo 8192 ;;
    bitmap_fuzz) echo 4096 ;;
    wave_fuzz) echo 4096 ;;
    music_fuzz) echo 4096 ;;
    stage_script_fuzz) echo 8192 ;;
    stage_play_fuzz) echo 12288 ;;
    settings_fuzz) echo 4096 ;;
    message_fuzz) echo 1200 ;;  # the largest message the link carries
    *) echo 2048 ;;
  esac
}

# Runs one harness; its log is OUT/NAME.log.
run_one() {
  name=$1
  mkdir -p "$OUT/corpus/$name" "$OUT/crashes/$name"
  runs=""
  [ -n "${RUNS:-}" ] && runs="-runs=$RUNS"
  # Looking for a leak after each input runs most played stages twice: the
  # stage player leaves it to the leak checker at the end of the run.
  leaks=1
  [ "$name" = stage_play_fuzz ] && leaks=0
  # The harness runs in a shell of its own, whose `times` gives its children's
  # processor time. Its scratch folder lies in OUT/scratch/NAME, which is
  # empty again when it ends.
  mkdir -p "$OUT/scratch/$name"
  # shellcheck disable=SC2016
  (cd "$OUT/crashes/$name" && NADIR_FUZZ_DATA="$DATA" XDG_RUNTIME_DIR="$OUT/scratch/$name" \
    sh -c '"$@" || echo "exit $?"; times' fuzz \
    "$OUT/$name" "$OUT/corpus/$name" "$S/$name" \
    -max_total_time="$SECONDS_EACH" $runs -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 -detect_leaks=$leaks \
    -max_len="$(max_len "$name")" -entropic_scale_per_exec_time=1 -print_final_stats=1 \
    >"$OUT/$name.log" 2>&1)
}

NAMES=${*:-$ALL}
for name in $NAMES; do
  if [ "${ONE_AT_A_TIME:-0}" = 1 ]; then run_one "$name"; else run_one "$name" & fi
done
wait

# Seconds in "1m2.5s".
seconds() { echo "$1" | awk -Fm '{ sub(/s$/, "", $2); print $1 * 60 + $2 }'; }
status=0
for name in $NAMES; do
  log=$OUT/$name.log
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  last=$(grep -a -E '^#[0-9]+' "$log" | tail -n 1)
  cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
  ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
  # The children's line of `times` is the last line of the log.
  cpu=$(tail -n 1 "$log" | { read -r user system; echo "$(seconds "$user") $(seconds "$system")"; } |
    awk '{ print $1 + $2 }')
  findings=$(find "$OUT/crashes/$name" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  per_cpu=$(awk -v n="${executions:-0}" -v t="$cpu" 'BEGIN { printf "%d", (t > 0 ? n / t : 0) }')
  left=$(find "$OUT/scratch/$name" -mindepth 1 | wc -l)
  echo "$name executions=${executions:-0} exec_per_cpu_s=$per_cpu cov=${cov:-0} ft=${ft:-0} findings=$findings"
  if [ "$left" -ne 0 ]; then echo "$name left $left files in $OUT/scratch/$name"; fi
  if [ "$findings" -ne 0 ] || [ "$left" -ne 0 ] || [ -z "$executions" ] || grep -q '^exit ' "$log"; then
    status=1
  fi
done
exit "$status"
