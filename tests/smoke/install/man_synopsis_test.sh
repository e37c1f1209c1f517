#!/bin/sh
# man_synopsis_test.sh SOURCE BUILD: each installed program's manual page
# names in its SYNOPSIS every option its --help lists, and no other.
set -u
source=$1
build=$2
problems=0
tmp=$(mktemp) || exit 1
trap 'rm -f "$tmp"' EXIT

# manual page                  | the program it describes
table="
nadir-blaze.6                  | game/app/main/nadir-blaze
nadir-replay.1                 | tools/nadir-replay
nadir-pack.1                   | tools/nadir-pack
nadir-script.1                 | tools/nadir-script
nadir-assets.1                 | tools/nadir-assets/nadir-assets
"
pages=$(ls "$source"/data/man/*.in | sed 's|.*/||; s|\.in$||' | sort)
listed=$(echo "$table" | sed -n 's/^\([^ |]*\) *|.*/\1/p' | sort)
[ "$pages" = "$listed" ] || { echo "man synopsis: the table lists '$listed', data/man holds '$pages'"; problems=1; }

echo "$table" | while IFS='|' read -r page program; do
  page=$(echo "$page" | tr -d ' ')
  program=$(echo "$program" | tr -d ' ')
  [ -n "$page" ] || continue
  from_help=$("$build/$program" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p' | sort -u)
  from_page=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$source/data/man/$page.in" | sed 's/\\-/-/g' \
    | grep -o -- '--[a-z][a-z-]*' | sort -u)
  for option in $from_help; do
    echo "$from_page" | grep -q -x -- "$option" || echo "man synopsis: $page lacks $option, which $program --help lists"
  done
  for option in $from_page; do
    echo "$from_help" | grep -q -x -- "$option" || echo "man synopsis: $page names $option, which $program --help does not list"
  done
done > "$tmp" 2>&1
if [ -s "$tmp" ] || [ "$problems" != 0 ]; then
  cat "$tmp"
  exit 1
fi
echo "man synopsis test: ok"
