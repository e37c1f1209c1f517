#!/bin/sh
# programs_test.sh BUILD: every program of the game behaves as a command-line
# tool should. For each row of the table below:
#   --help      the usage on standard output, nothing on standard error,
#               exit code 0, no line wider than 80 columns
#   --version   "NAME VERSION" (the version of CMakeLists.txt) first, exit 0
#   --bogus     one line on standard error naming the option and ending
#               "(try --help)", nothing on standard output, exit code 2
#   a file that cannot be opened: named in one line, with no line and
#               column after it, and the row's exit code
set -u
build=$(cd "$1" && pwd)
version=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
missing=/nonexistent-folder/missing

problem() { echo "$1: $2"; }

# program                             | arguments naming a file that cannot be opened | exit code
table="
game/app/main/nadir-blaze             | -                                             | -
tools/nadir-replay                    | --input $missing.txt --ticks 1                | 2
tools/nadir-pack                      | unpack $missing.PIC out.bmp                   | 1
tools/nadir-script                    | check $missing.SRT                            | 1
tools/nadir-assets/nadir-assets       | $missing/out                                  | 1
tools/nadir-bots                      | $missing                                      | 2
tools/nadir-demo                      | --data $missing out.rec                       | 1
"

echo "$table" | while IFS='|' read -r path args code; do
  path=$(echo "$path" | tr -d ' ')
  [ -n "$path" ] || continue
  name=$(basename "$path")
  program="$build/$path"
  [ -x "$program" ] || { problem "$name" "not built at $program"; continue; }
  cd "$tmp" || exit 1

  "$program" --help > out.txt 2> err.txt
  rc=$?
  [ "$rc" = 0 ] || problem "$name --help" "exit code $rc"
  [ -s out.txt ] || problem "$name --help" "printed nothing on standard output"
  [ ! -s err.txt ] || problem "$name --help" "wrote on standard error: $(head -1 err.txt)"
  head -1 out.txt | grep -q "^usage: $name " || problem "$name --help" "does not start with 'usage: $name'"
  wide=$(awk 'length($0) > 80 { print NR ": " length($0) " columns" }' out.txt)
  [ -z "$wide" ] || problem "$name --help" "lines wider than 80 columns: $wide"

  "$program" --version > out.txt 2> err.txt
  rc=$?
  [ "$rc" = 0 ] || problem "$name --version" "exit code $rc"
  [ "$(head -1 out.txt)" = "$name $version" ] || problem "$name --version" "says '$(head -1 out.txt)', not '$name $version'"

  "$program" --bogus > out.txt 2> err.txt
  rc=$?
  [ "$rc" = 2 ] || problem "$name --bogus" "exit code $rc"
  [ ! -s out.txt ] || problem "$name --bogus" "wrote on standard output"
  [ "$(wc -l < err.txt)" = 1 ] || problem "$name --bogus" "wrote $(wc -l < err.txt) lines on standard error"
  grep -q -- "--bogus.*(try --help)$" err.txt || problem "$name --bogus" "said '$(cat err.txt)'"

  args=$(echo "$args" | sed 's/^ *//; s/ *$//')
  code=$(echo "$code" | tr -d ' ')
  [ "$args" != - ] || continue
  # shellcheck disable=SC2086
  HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_STATE_HOME="$tmp/state" \
    "$program" $args > out.txt 2> err.txt
  rc=$?
  [ "$rc" = "$code" ] || problem "$name $args" "exit code $rc, not $code"
  [ "$(wc -l < err.txt)" = 1 ] || problem "$name $args" "wrote $(wc -l < err.txt) lines on standard error"
  grep -q "$missing" err.txt || problem "$name $args" "does not name the file: $(cat err.txt)"
  ! grep -q "$missing[^ ]*:[0-9]" err.txt || problem "$name $args" "names a line and column: $(cat err.txt)"
done > "$tmp/problems.txt"
if [ -s "$tmp/problems.txt" ]; then
  cat "$tmp/problems.txt"
  exit 1
fi
echo "programs test: ok"
