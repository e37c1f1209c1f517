#!/bin/sh
# Plays the game headless once for each file of the data folder made
# missing, cut to half, flipped (every byte inverted) or emptied, one file at
# a time, with a nadir-replay built with AddressSanitizer and
# UndefinedBehaviorSanitizer, on a read-only copy of the data folder (played
# as another user when run as root). Each run chooses a game, plays into the
# stage's timetable, goes back to the title menu and waits there for the
# demo. It passes when no run
# fails or leaves a sanitizer report or a scratch file, and each run's
# debug.log names the broken file (a recording cut to half may still read).
#   tests/fuzz/corrupt_assets.sh [ASAN_BUILD] [DATA]
# ASAN_BUILD defaults to build-asan (as .ci/run builds it), DATA to
# build/data; JOBS runs that many cases at once (default 3).
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)

# One case: the data folder with FILE broken as HOW; prints "ok ..." or
# "FAIL ...: why".
run_case() {
  file=$1 how=$2
  case_dir=$WORK/cases/$file.$how
  mkdir -p "$case_dir/data" "$case_dir/out" "$case_dir/scratch"
  cp -p "$DATA"/* "$case_dir/data/"
  rm -f "$case_dir/data/debug.log" "$case_dir/data/temp.\$\$\$"
  target=$case_dir/data/$file
  case $how in
    missing) rm -f "$target" ;;
    half) head -c "$(($(wc -c <"$target") / 2))" "$target" >"$target.new" && mv "$target.new" "$target" ;;
    flipped) perl -0777 -pe '$_ = ~$_' <"$target" >"$target.new" && mv "$target.new" "$target" ;;
    emptied) : >"$target" ;;
  esac
  chmod 444 "$case_dir"/data/*
  chmod 555 "$case_dir/data"
  chmod 777 "$case_dir/out" "$case_dir/scratch"
  status=0
  (cd "$case_dir/out" &&
    ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:log_path=$case_dir/out/report" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$case_dir/out/report" \
    LSAN_OPTIONS="suppressions=$WORK/lsan.supp:print_suppressions=0" \
    XDG_RUNTIME_DIR="$case_dir/scratch" HOME="$case_dir/out" \
    $as_other "$WORK/nadir-replay" --seed 1 --input "$WORK/input.txt" --ticks 1700 \
      --log "$case_dir/out/debug.log" --trace /dev/null --user-folder "$case_dir/out/user" \
      "$case_dir/data" >"$case_dir/out/stdout" 2>"$case_dir/out/stderr") || status=$?
  why=""
  [ "$status" -eq 0 ] || why="exit code $status"
  ls "$case_dir"/out/report* >/dev/null 2>&1 && why="$why sanitizer report"
  [ -z "$(find "$case_dir/scratch" -mindepth 1 | head -n 1)" ] || why="$why files left in the scratch folder"
  # The first half of a recording is a shorter recording the game plays as it
  # is, unless the cut falls inside a line: it needs no line in debug.log.
  case "$file.$how" in
    *.REC.half) ;;
    *) grep -a -q "^$file:" "$case_dir/out/debug.log" 2>/dev/null || why="$why no line for $file in debug.log" ;;
  esac
  if [ -z "$why" ]; then
    echo "ok $file $how: $(grep -a "^$file:" "$case_dir/out/debug.log" | head -n 1 | cut -c1-120)"
    chmod -R u+w "$case_dir" && rm -rf "$case_dir"
  else
    echo "FAIL $file $how:$why (kept in $case_dir)"
    for report in "$case_dir"/out/report*; do [ -f "$report" ] && head -n 30 "$report"; done
    tail -n 5 "$case_dir/out/stderr"
  fi
}

# The cases run as "corrupt_assets.sh --case FILE HOW", several at once.
if [ "${1:-}" = --case ]; then
  run_case "$2" "$3"
  exit 0
fi

ASAN_BUILD=$(cd "${1:-$ROOT/build-asan}" && pwd)
DATA=$(cd "${2:-$ROOT/build/data}" && pwd)
JOBS=${JOBS:-3}
[ -x "$ASAN_BUILD/tools/nadir-replay" ] || { echo "no $ASAN_BUILD/tools/nadir-replay: build it first" >&2; exit 2; }

WORK=$(mktemp -d /tmp/nadir-corrupt-XXXXXX)
chmod 755 "$WORK"
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
# The program and what it is given lie where the other user can read them.
cp "$ASAN_BUILD/tools/nadir-replay" "$WORK/nadir-replay"
cp "$ROOT/.ci/lsan.supp" "$WORK/lsan.supp"
cat >"$WORK/input.txt" <<'EOF'
# choose "1 Player Game", fly and fire into the timetable, back to the menu
1 RETURN
2 -
40 LEFT RETURN
41 LEFT
42 LEFT RETURN
43 LEFT
200 RSHIFT
201 -
420 !ESCAPE
430 -
# then the title menu stays idle until its demo starts (DEMO1.REC)
EOF
chmod -R a+rX "$WORK"
as_other=""
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv >/dev/null; then
    as_other="setpriv --reuid=65534 --regid=65534 --clear-groups"
  elif command -v runuser >/dev/null; then
    as_other="runuser -u nobody --"
  else
    echo "running as root without setpriv or runuser: the data folder is not read-only to the game" >&2
  fi
fi

cases=$(for f in $(ls "$DATA" | grep -v -e '^debug\.log$' -e '^temp\.\$\$\$$'); do
  for how in missing half flipped emptied; do echo "$f $how"; done
done)
total=$(echo "$cases" | wc -l)
export WORK DATA as_other
results=$(echo "$cases" | xargs -P "$JOBS" -L 1 sh "$0" --case)
echo "$results"
failed=$(echo "$results" | grep -c '^FAIL' || true)
echo "corrupt assets: $total cases, $((total - failed)) passed, $failed failed"
[ "$failed" -eq 0 ] || { trap - EXIT; exit 1; }  # the failed cases stay in $WORK
