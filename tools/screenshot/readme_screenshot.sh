#!/bin/sh
# readme_screenshot.sh [BUILD] [OUT.png]: the README's picture, made by a
# replay: two players weave and fire up the first stage (seed 3), and the
# screen after tick 1400 is written as a PNG (docs/screenshot.png).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
out=${2:-$here/../../docs/screenshot.png}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# "2 Player Game", then both fire every other tick and fly a square.
awk 'BEGIN {
  print "1 DOWN"; print "2 -"; print "3 RETURN"; print "4 -";
  split("LEFT A|UP W|RIGHT D|DOWN X", moves, "|");
  for (t = 40; t < 1500; t += 2) {
    keys = (int(t / 2) % 2 == 0) ? "RETURN LCONTROL" : "";
    if (int(t / 60) % 2 == 0) keys = keys " " moves[int(t / 120) % 4 + 1];
    sub(/^ /, "", keys);
    print t, (keys == "" ? "-" : keys);
  }
}' > "$tmp/input.txt"
"$build/tools/nadir-replay" --seed 3 --input "$tmp/input.txt" --ticks 1401 \
  --screenshot 1400:"$tmp/shot.bmp" --trace /dev/null "$build/data"
python3 "$here/bmp_to_png.py" "$tmp/shot.bmp" "$out"
echo "wrote $out"
