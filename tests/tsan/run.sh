#!/bin/sh
# The game's threads under ThreadSanitizer: builds the game's start-up and
# processor-use programs with -fsanitize=thread into OUT (default
# build-tsan beside this folder) and, under Xvfb with SDL's software
# renderer, starts the game to its first menu frame RUNS times (default 6)
# on the audio driver the machine gives and as many times with ALSA asked
# for, then plays a two-player stage and waits on the title menu for a few
# seconds each. Any report fails it; the reports are printed.
#   tests/tsan/run.sh [OUT] [RUNS]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-tsan}
runs=${2:-6}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

if [ "${NADIR_TSAN_INSIDE_X:-}" != 1 ]; then
  command -v xvfb-run >/dev/null || { echo "tsan: xvfb-run is missing (package xvfb)" >&2; exit 1; }
  cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
  cmake --build "$out" -j"$jobs" --target assets bench_startup_game bench_cpu_use >/dev/null
  NADIR_TSAN_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$out" "$runs"
fi

reports="$out/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"
export NADIR_DATA_DIR="$out/data" SDL_RENDER_DRIVER=software
# A report is counted from its file; the exit code then speaks of the run alone.
export TSAN_OPTIONS="halt_on_error=0 exitcode=0 report_signal_unsafe=0 log_path=$reports/report"
bench="$out/bench"
i=0
while [ "$i" -lt "$runs" ]; do
  "$bench/startup/bench_startup_game" >/dev/null 2>&1 || echo "tsan: the start-up run failed" >&2
  SDL_AUDIODRIVER=alsa "$bench/startup/bench_startup_game" >/dev/null 2>&1 || echo "tsan: the start-up run on ALSA failed" >&2
  i=$((i + 1))
done
"$bench/cpu_use/bench_cpu_use" stage 5 >/dev/null 2>&1 || echo "tsan: the stage run failed" >&2
SDL_AUDIODRIVER=alsa "$bench/cpu_use/bench_cpu_use" menu 3 >/dev/null 2>&1 || echo "tsan: the menu run failed" >&2

if [ -n "$(ls -A "$reports")" ]; then
  cat "$reports"/*
  echo "tsan: $(cat "$reports"/* | grep -c 'WARNING: ThreadSanitizer') reports" >&2
  exit 1
fi
echo "tsan: no report in $((runs * 2 + 2)) runs"
