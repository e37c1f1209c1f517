#!/bin/sh
# The performance targets, measured on this machine, one line per figure:
#   stage_cpu_cores  processor time of the whole game process over 20 s of a
#                    two-player stage, under Xvfb with SDL's software renderer
#   menu_cpu_cores   the same over 20 s of the title menu
#   menu_ticks_per_second  the title menu's ticks a second over 10 s on the
#                    SDL backend (40), beside a stage's frames a second
#   startup_ratio    exec to the settled title menu picture, over a trivial
#                    SDL program's first frame (medians, run in turn)
#   stage_frame_us   a stage frame's own work, median over the first stage
#                    with two ships, on the headless backend (beside it, on
#                    standard error, the plain copy each frame starts with,
#                    timed alone: a peer that shows what the machine's
#                    neighbours are doing to its memory)
# It builds what it needs into BUILD (default: build beside this folder)
# and needs xvfb-run. Details (each thread's share, the frame rate, the
# start-up times) go to standard error.
#   bench/targets.sh [SECONDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
seconds=${1:-20}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

if [ "${NADIR_TARGETS_INSIDE_X:-}" != 1 ]; then
  command -v xvfb-run >/dev/null || { echo "targets.sh: xvfb-run is missing (package xvfb)" >&2; exit 1; }
  cmake -S "$root" -B "$build" >/dev/null
  cmake --build "$build" -j"$jobs" --target assets bench_cpu_use bench_startup bench_startup_game \
    bench_startup_trivial bench_stage_frame bench_menu_rate >/dev/null
  NADIR_TARGETS_INSIDE_X=1 BUILD="$build" exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$seconds"
fi

export NADIR_DATA_DIR="$build/data" SDL_RENDER_DRIVER=software
bench="$build/bench"

# The value after "NAME " in a program's output.
figure() { sed -n "s/^$1 //p"; }

stage=$("$bench/cpu_use/bench_cpu_use" stage "$seconds")
menu=$("$bench/cpu_use/bench_cpu_use" menu "$seconds")
echo "stage_cpu_cores $(echo "$stage" | figure cpu_cores)"
echo "  the stage's frame rate (F1): $(echo "$stage" | figure fps)" >&2
echo "menu_cpu_cores $(echo "$menu" | figure cpu_cores)"
rate=$("$bench/menu_rate/bench_menu_rate" 10)
echo "menu_ticks_per_second $(echo "$rate" | figure menu_ticks_per_second)"
echo "  the stage's frames a second in the same run, as a peer: $(echo "$rate" | figure stage_frames_per_second)" >&2
"$bench/startup/bench_startup" 11
frame=$("$bench/bench_stage_frame" --benchmark_filter='BM_WholeFirstStage/2' --benchmark_format=json 2>/dev/null |
  sed -n 's/.*"median_us": *\([0-9.e+-]*\).*/\1/p' | head -n 1)
echo "stage_frame_us $(echo "$frame" | awk '{ printf "%.1f", $1 }')"
peer=$("$bench/bench_stage_frame" --benchmark_filter='BM_PlayfieldCopyPeer' --benchmark_format=json 2>/dev/null |
  sed -n 's/.*"median_us": *\([0-9.e+-]*\).*/\1/p' | head -n 1)
echo "  the frame's first copy alone, as a peer from the same moment: $(echo "$peer" | awk '{ printf "%.1f", $1 }') us (about 12 on a quiet machine)" >&2
