#!/bin/sh
# The performance targets, measured on this machine, one line per figure:
#   stage_cpu_cores  processor time of the whole game process over 20 s of a
#                    two-player stage, under Xvfb with SDL's software renderer
#   present_p99_ms   the 99th percentile of the intervals between that stage's
#                    presents, from the game's own log of its present times
#                    (beside it the median and the frames left unshown)
#   menu_cpu_cores   the same over 20 s of the title menu
#   audio_thread_cores  SDL's audio thread (the mixer and FluidSynth) while
#                    the stage music plays, on SDL's disk driver writing to
#                    a scratch file in /tmp: median of three rounds, half
#                    as long each
#   render_ratio     the stage's processor use with the default renderer
#                    (render = auto) over the best of SDL's software and
#                    accelerated renderers on this machine: medians of three
#                    rounds of the three in turn, half as long each
#   menu_ticks_per_second  the title menu's ticks a second over 10 s on the
#                    SDL backend (40), beside a stage's frames a second
#   startup_ratio    exec to the settled title menu picture, over a trivial
#                    SDL program's first frame (medians, run in turn), full
#                    screen; startup_window_ratio the same in a window
#   stage_frame_us   a stage frame's own work, median over the first stage
#                    with two ships, on the headless backend (beside it, on
#                    standard error, the plain copy each frame starts with,
#                    timed alone: a peer that shows what the machine's
#                    neighbours are doing to its memory)
#   present_ratio    a stage frame with its present under Xvfb with SDL's
#                    software renderer, median, over the floor measured
#                    beside it: a copy of the frame and its conversion
#                    through the palette
#   stage_load_ms    in the campaign, the loading between a cleared stage and
#                    the next one's first frame beyond the plate's pause and
#                    the fade's steps (the most of stages 1-2, 2-3 and 3-4)
#   memory_growth_mb the resident memory a second into the fourth stage of
#                    that game less a second into the first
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
    bench_startup_trivial bench_stage_frame bench_menu_rate bench_stage_present bench_stage_load >/dev/null
  NADIR_TARGETS_INSIDE_X=1 BUILD="$build" exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$seconds"
fi

export NADIR_DATA_DIR="$build/data" SDL_RENDER_DRIVER=software
bench="$build/bench"

# The value after "NAME " in a program's output.
figure() { sed -n "s/^$1 //p"; }
# The median_us counter of one benchmark of a Google Benchmark program.
median() { "$1" --benchmark_filter="$2" --benchmark_format=json 2>/dev/null |
  sed -n 's/.*"median_us": *\([0-9.e+-]*\).*/\1/p' | head -n 1; }

stage=$("$bench/cpu_use/bench_cpu_use" stage "$seconds")
menu=$("$bench/cpu_use/bench_cpu_use" menu "$seconds")
echo "stage_cpu_cores $(echo "$stage" | figure cpu_cores)"
echo "  the stage's frame rate (F1): $(echo "$stage" | figure fps)" >&2
echo "present_p99_ms $(echo "$stage" | figure present_p99_ms)"
echo "  present intervals: median $(echo "$stage" | figure present_p50_ms) ms over $(echo "$stage" | figure presents) presents, $(echo "$stage" | figure dropped_frames) frames unshown" >&2
echo "menu_cpu_cores $(echo "$menu" | figure cpu_cores)"
half=$(echo "$seconds" | awk '{ print $1 / 2 }')
middle() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
scratch=$(mktemp /tmp/nadir-audio.XXXXXX)
t=""
for round in 1 2 3; do
  t="$t $(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$scratch" "$bench/cpu_use/bench_cpu_use" stage "$half" 2>/dev/null | figure audio_thread_cores)"
done
rm -f "$scratch"
echo "audio_thread_cores $(middle $t)"
echo "  the audio thread in each round: $t cores" >&2
# The default renderer against each of the two, in rounds: the machine's
# load moves from one run to the next.
use() { "$@" "$bench/cpu_use/bench_cpu_use" stage "$half" 2>/dev/null | figure cpu_cores; }
d=""; s=""; a=""
for round in 1 2 3; do
  d="$d $(use env -u SDL_RENDER_DRIVER)"
  s="$s $(use env SDL_RENDER_DRIVER=software)"
  a="$a $(use env SDL_RENDER_DRIVER=opengl)"
done
default=$(middle $d); software=$(middle $s); accelerated=$(middle $a)
echo "render_ratio $(echo "$default $software $accelerated" | awk '{ best = $2 < $3 ? $2 : $3; printf "%.2f", $1 / best }')"
echo "  the stage's processor use: default $default, software $software, accelerated (OpenGL) $accelerated cores" >&2
rate=$("$bench/menu_rate/bench_menu_rate" 10)
echo "menu_ticks_per_second $(echo "$rate" | figure menu_ticks_per_second)"
echo "  the stage's frames a second in the same run, as a peer: $(echo "$rate" | figure stage_frames_per_second)" >&2
"$bench/startup/bench_startup" 11
frame=$(median "$bench/bench_stage_frame" 'BM_WholeFirstStage/2')
echo "stage_frame_us $(echo "$frame" | awk '{ printf "%.1f", $1 }')"
peer=$(median "$bench/bench_stage_frame" 'BM_PlayfieldCopyPeer')
echo "  the frame's first copy alone, as a peer from the same moment: $(echo "$peer" | awk '{ printf "%.1f", $1 }') us (about 12 on a quiet machine)" >&2
presented=$(median "$bench/stage_present/bench_stage_present" 'BM_StageFrameWithPresent')
floor=$(median "$bench/stage_present/bench_stage_present" 'BM_CopyAndConvertFloor')
echo "present_ratio $(echo "$presented $floor" | awk '{ printf "%.2f", $1 / $2 }')"
echo "  a stage frame with its present $(echo "$presented" | awk '{ printf "%.1f", $1 }') us, the floor beside it (copy and palette conversion) $(echo "$floor" | awk '{ printf "%.1f", $1 }') us" >&2
# With the music rendered into SDL's disk driver, so that opening each
# stage's piece in FluidSynth is counted as on a machine with sound.
loads=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$bench/stage_load/bench_stage_load")
echo "stage_load_ms $(echo "$loads" | figure stage_load_ms)"
echo "memory_growth_mb $(echo "$loads" | figure memory_growth_mb)"
echo "  resident memory a second into stages 1-4: $(echo "$loads" | figure stage_rss_mb | awk '{ printf "%s%s MB", (NR > 1 ? ", " : ""), $2 }')" >&2
