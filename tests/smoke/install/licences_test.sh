#!/bin/sh
# licences_test.sh SOURCE BUILD: what each build ships that is not ours
# carries its licence beside it.
#   the browser build: every file web.cmake takes from outside the source
#     (Debian's packages, the npm packages) matches a row of the table below,
#     and the row's licence files are put into the same build;
#   the packages: the install tree holds no font, sound font, script or
#     library from outside unless debian/copyright has a paragraph for it,
#     and each package's copyright file says the rest is ours, under MIT.
set -u
source=$1
build=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
problems=0
problem() { echo "licences: $*"; problems=1; }

# Where web.cmake takes something from outside | its licence, beside it in the browser build
table="
/usr/share/sounds/sf2/TimGM6mb.sf2                        | licences/TimGM6mb.txt licences/GPL-2.txt
/usr/share/fonts/truetype/liberation2/*                   | licences/liberation-fonts.txt
/usr/share/fonts/truetype/dejavu/*                        | licences/dejavu-fonts.txt
\${NADIR_NODE_MODULES}/js-synthesizer/externals/libfluidsynth* | licences/fluidsynth.txt
\${NADIR_NODE_MODULES}/js-synthesizer/*                   | licences/js-synthesizer.txt
"

# --- the browser build --------------------------------------------------------
# Every path outside the source that web.cmake copies or cuts into the page
# (the licence lines aside), and every licence file it puts there.
web="$source/platform/web/web.cmake"
grep -v 'licences/' "$web" | grep -v '^ *#' | grep -o -E '(/usr/share/[^ )"]*|\$\{NADIR_NODE_MODULES\}/[^ )"]*)' \
  | sort -u > "$tmp/outside.txt"
grep -o 'licences/[^ )"]*' "$web" | sort -u > "$tmp/licences.txt"
[ -s "$tmp/outside.txt" ] || problem "found nothing taken from outside in $web"
while IFS= read -r from; do
  row=$(echo "$table" | while IFS='|' read -r pattern licences; do
    pattern=$(echo "$pattern" | tr -d ' ')
    [ -n "$pattern" ] || continue
    # shellcheck disable=SC2254
    case "$from" in $pattern) echo "$licences"; break;; esac
  done)
  if [ -z "$row" ]; then
    problem "the browser build takes $from, which has no row in the licence table"
    continue
  fi
  for licence in $row; do
    grep -q -x -F "$licence" "$tmp/licences.txt" || problem "the browser build takes $from without $licence"
  done
done < "$tmp/outside.txt"
grep -q -x -F licences/nadir-blaze.txt "$tmp/licences.txt" || problem "the browser build ships no copy of LICENSE"

# --- the packages ---------------------------------------------------------------
cmake --install "$build" --prefix "$tmp/tree" > "$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; problem "cmake --install failed"; }
copyright="$source/data/debian/copyright"
for package in nadir-blaze nadir-blaze-tools; do
  file="$tmp/tree/share/doc/$package/copyright"
  [ -s "$file" ] || { problem "$package has no copyright file"; continue; }
  head -1 "$file" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || problem "$package's copyright file is not in the copyright format 1.0"
  grep -q 'Permission is hereby granted, free of charge' "$file" || problem "$package's copyright file lacks the MIT text"
done
# The paragraphs naming files other than our own (Files: * is ours).
others=$(sed -n 's/^Files: *//p' "$copyright" | tr ' ' '\n' | grep -v -x '\*')
(cd "$tmp/tree" && find . -type f \( -name '*.ttf' -o -name '*.otf' -o -name '*.sf2' -o -name '*.sf3' \
    -o -name '*.js' -o -name '*.wasm' -o -name '*.so' -o -name '*.so.*' \) | sed 's|^\./||') > "$tmp/outside.txt"
while IFS= read -r file; do
  covered=""
  for pattern in $others; do
    # shellcheck disable=SC2254
    case "$file" in $pattern) covered=yes;; esac
  done
  [ -n "$covered" ] || problem "the package ships $file, which debian/copyright does not cover"
done < "$tmp/outside.txt"

[ "$problems" = 0 ] || exit 1
echo "licences test: ok"
