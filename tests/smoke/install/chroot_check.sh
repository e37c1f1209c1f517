#!/bin/sh
# chroot_check.sh DEBS [SUITE]: the packages as a fresh Debian gets them. A
# minimal SUITE (bookworm unless told) is made by debootstrap, the two
# packages of the folder DEBS are installed there by apt, which fetches what
# they depend on and nothing else; then the installed tools read and play
# the installed data, and the installed game starts on SDL's dummy drivers
# and is still running when it is stopped five seconds later. Needs root,
# debootstrap and the network (make package-chroot).
set -eu
debs=$(cd "$1" && pwd)
suite=${2:-bookworm}
root=$(mktemp -d /tmp/nadir-chroot-XXXXXX)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "chroot check: $*" >&2; exit 1; }

debootstrap --variant=minbase "$suite" "$root" http://deb.debian.org/debian > "$root.log" 2>&1 \
  || { tail -20 "$root.log"; fail "debootstrap $suite failed"; }
rm -f "$root.log"
mkdir "$root/debs"
cp "$debs"/nadir-blaze_*.deb "$debs"/nadir-blaze-tools_*.deb "$root/debs/"
mount -t proc proc "$root/proc"
chroot "$root" sh -c 'apt-get update -qq && apt-get install -y -qq /debs/*.deb' || fail "apt-get install of the packages failed"

chroot "$root" sh -c '
  set -e
  cd /tmp
  /usr/games/nadir-blaze --version
  nadir-script check /usr/share/games/nadir-blaze/STAGE1.SRT > /dev/null
  printf "1 RETURN\n2 -\n" > input.txt
  nadir-replay --input input.txt --ticks 400 --trace trace.jsonl
  grep -q "\"mode\":\"stage\"" trace.jsonl
' || fail "the installed tools did not play the installed data"

set +e
chroot "$root" env HOME=/tmp SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 5 /usr/games/nadir-blaze --window
status=$?
set -e
[ "$status" = 124 ] || fail "the installed game ended with exit code $status instead of running"
echo "chroot check: the packages install on a fresh $suite and the game starts"
