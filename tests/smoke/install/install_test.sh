#!/bin/sh
# install_test.sh BUILD DRIVER XVFB_RUN SOURCE
# Installs BUILD into a fresh prefix and uses the tree as a player would;
# then installs it stripped into a prefix on the PATH, and uninstalls that.
set -u
build=$1
driver=$2
xvfb=$3
source=$4
fail() { echo "install test: $*" >&2; exit 1; }

tmp=$(mktemp -d) || fail "cannot make a temporary folder"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install failed"; }

# 1. The layout.
for f in games/nadir-blaze bin/nadir-pack bin/nadir-script bin/nadir-replay bin/nadir-assets \
         share/games/nadir-blaze/STAGE1.SRT share/games/nadir-blaze/BACK1.PIC \
         share/applications/org.nadirblaze.nadirblaze.desktop \
         share/metainfo/org.nadirblaze.nadirblaze.metainfo.xml \
         share/man/man6/nadir-blaze.6.gz share/man/man1/nadir-pack.1.gz share/man/man1/nadir-script.1.gz \
         share/man/man1/nadir-replay.1.gz share/man/man1/nadir-assets.1.gz \
         share/doc/nadir-blaze/copyright share/doc/nadir-blaze/changelog.gz \
         share/doc/nadir-blaze-tools/copyright share/doc/nadir-blaze-tools/changelog.gz; do
  [ -s "$prefix/$f" ] || fail "$f is missing from the install tree"
done
for size in 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/nadir-blaze.png"
  [ -s "$icon" ] || fail "no ${size}-pixel icon"
  # The PNG header's width and height, big-endian at bytes 16 and 20.
  dims=$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "$size $size" ] || fail "the ${size}-pixel icon is $dims"
done
for stray in .assets-stamp temp.\$\$\$ debug.log; do
  [ ! -e "$prefix/share/games/nadir-blaze/$stray" ] || fail "the data folder holds $stray"
done

# 2. The desktop's validators.
desktop-file-validate "$prefix/share/applications/org.nadirblaze.nadirblaze.desktop" || fail "desktop-file-validate"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/org.nadirblaze.nadirblaze.metainfo.xml" > "$tmp/as.log" 2>&1 \
  || { cat "$tmp/as.log"; fail "appstreamcli validate"; }
for page in "$prefix"/share/man/man*/*; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l -Tutf8 "$page" > /dev/null 2> "$tmp/man.log" || fail "man cannot read $page"
  [ ! -s "$tmp/man.log" ] || { cat "$tmp/man.log"; fail "man warns about $page"; }
  # FILES names the folders of this install, filled in when it was made.
  case "$page" in
    */nadir-blaze.6.gz|*/nadir-replay.1.gz|*/nadir-script.1.gz)
      zcat "$page" | grep -q -F "$prefix/share/games/nadir-blaze/" || fail "$page does not name $prefix/share/games/nadir-blaze/";;
  esac
  ! zgrep -q '@NADIR_' "$page" || fail "$page keeps a @NADIR_ name"
done

# 3. The installed tools on the installed data, from another folder, with a
# home and temporary folder of their own.
home="$tmp/home"
scratch="$tmp/tmp"
work="$tmp/elsewhere"
mkdir -p "$home" "$scratch" "$work"
snapshot() { (cd "$prefix" && find . -exec ls -ld --time-style=+%s {} + | awk '{print $1, $5, $6, $7}' | sort); }
snapshot > "$tmp/before.txt"
printf '1 RETURN\n2 -\n400 RETURN\n401 -\n' > "$work/play.txt"
cd "$work" || fail "cannot enter $work"
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR \
    HOME="$home" TMPDIR="$scratch" \
    "$prefix/bin/nadir-replay" --seed 7 --input play.txt --ticks 800 --trace trace.jsonl \
    "$prefix/share/games/nadir-blaze" || fail "the installed nadir-replay failed"
grep -q '"mode":"stage"' trace.jsonl || fail "the installed nadir-replay never reached the stage"
"$prefix/bin/nadir-script" check "$prefix/share/games/nadir-blaze/STAGE1.SRT" > /dev/null || fail "nadir-script check"

# 4. The installed game, started as the desktop entry starts it, in a folder
# that is not the data folder: it finds its data, shows the title menu, plays
# and quits cleanly.
# A prefix whose games folder is not on the PATH: the entry names the game's path.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/org.nadirblaze.nadirblaze.desktop")
[ "$exec_line" = "$prefix/games/nadir-blaze" ] || fail "the desktop entry starts '$exec_line'"
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR \
    HOME="$home" TMPDIR="$scratch" \
    "$xvfb" -a -s "-screen 0 640x480x24" "$driver" "$exec_line" "$work" || fail "the installed game did not play"

# 5. Nothing written into the tree, into the folder it ran in (but the
# trace asked for), outside the home's XDG folders, or left in the
# temporary folder.
snapshot > "$tmp/after.txt"
cmp -s "$tmp/before.txt" "$tmp/after.txt" || { diff "$tmp/before.txt" "$tmp/after.txt"; fail "the install tree changed"; }
left=$(ls -A "$work" | grep -v -x -e play.txt -e trace.jsonl)
[ -z "$left" ] || fail "left in the working folder: $left"
left=$(ls -A "$scratch")
[ -z "$left" ] || fail "left in the temporary folder: $left"
outside=$(cd "$home" && find . -type f | grep -v -e '^\./\.config/' -e '^\./\.local/share/' -e '^\./\.local/state/' -e '^\./\.cache/')
[ -z "$outside" ] || fail "written outside the XDG folders: $outside"
# 6. Stripped (as make install does it) into a prefix on the PATH: the entry
# starts the game by name, and no program keeps debug information or the
# .comment and .note sections. make uninstall then removes every file.
onpath="$tmp/onpath"
PATH="$onpath/games:$PATH" cmake --install "$build" --prefix "$onpath" --strip > "$tmp/install2.log" 2>&1 \
  || { cat "$tmp/install2.log"; fail "cmake --install --strip failed"; }
exec_line=$(sed -n 's/^Exec=//p' "$onpath/share/applications/org.nadirblaze.nadirblaze.desktop")
[ "$exec_line" = nadir-blaze ] || fail "on the PATH, the desktop entry starts '$exec_line'"
for program in games/nadir-blaze bin/nadir-pack bin/nadir-script bin/nadir-replay bin/nadir-assets; do
  sections=$(readelf -S -W "$onpath/$program" | grep -o -E ' \.(debug_[a-z]+|comment|note|symtab) ' | tr -d ' ' | tr '\n' ' ')
  [ -z "$sections" ] || fail "the stripped $program keeps $sections"
done
make -s -C "$source" uninstall INSTALL_BUILD="$build" PREFIX="$onpath" > "$tmp/uninstall.log" 2>&1 \
  || { cat "$tmp/uninstall.log"; fail "make uninstall failed"; }
left=$(find "$onpath" -type f -o -type l)
[ -z "$left" ] || fail "make uninstall left: $left"
echo "install test: ok"
