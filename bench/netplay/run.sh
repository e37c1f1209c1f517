#!/bin/sh
# The online game's figures: the input delay chosen and the ticks waited a
# minute at 50, 100 and 150 ms of round trip (two sides of the lockstep over
# the real link, through the test relay, at 40 ticks a second), one line
# each. It builds what it needs into BUILD (default: build beside bench/).
#   bench/netplay/run.sh [SECONDS] [JITTER_MS] [DROP_PERCENT]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$jobs" --target bench_netplay >/dev/null
exec "$build/bench/netplay/bench_netplay" "$@"
