#!/usr/bin/env bash
# Plays a level on a tiny file system, fills it to the last byte, plays another: the save that
# finds no room must fail in the log, leave the save file and its backup exactly as they were, and
# the game must play on to the end of its script; once room is made, saving works again.
#   scripts/disk-full.sh [BINARY]        (default build/release/mizzara; needs root, or a kernel
#                                         that lets `unshare -rm` mount a tmpfs)
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/release/mizzara}"
binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"
if [ "$(id -u)" -ne 0 ] && [ -z "${MIZZARA_IN_NAMESPACE:-}" ]; then
  exec env MIZZARA_IN_NAMESPACE=1 unshare -rm bash "$0" "$binary"
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
disk=$(mktemp -d /tmp/mizzara-disk-XXXXXX)
work=$(mktemp -d /tmp/mizzara-disk-work-XXXXXX)
cleanup() { umount "$disk" 2>/dev/null || true; rmdir "$disk" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
mount -t tmpfs -o size=256k tmpfs "$disk"
data="$disk/data"

solution() { # the solution of episode-1 level $1 with the start tap and countdown before it
  python3 -c "import json,sys; m=json.load(open('assets/levels/ep1/level%02d.tmj'%int(sys.argv[1])));
print('click PlayStart\nwait 3.1\n'+[p['value'] for p in m['properties'] if p['name']=='solution'][0]+'\nwait 1')" "$1"
}
play() { # level, trace
  solution "$1" > "$work/play.txt"
  "$binary" --headless --data-dir "$data" --scene "EP1Level$1" --script "$work/play.txt" --trace "$2" >"$work/out.txt" 2>&1
}
fail() { echo "disk full: FAILED: $*"; exit 1; }

play 1 "$work/t1.jsonl" || fail "the first level did not play"
play 1 "$work/t1.jsonl" || fail "the first level did not play again" # a second save makes the backup
"$binary" --print-save --data-dir "$data" > "$work/before.json" || fail "no record after the first level"
cp "$data/jlsm.jl" "$work/save.before"; cp "$data/jlsm.jl.bak" "$work/backup.before"

# Fill every last block.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
dd if=/dev/zero of="$disk/filler2" bs=1 2>/dev/null || true
play 2 "$work/t2.jsonl" || fail "the game did not play on when the disk was full (exit $?)"
grep -q 'Progress could not be saved' "$work/t2.jsonl" || fail "the failed save is not in the log"
grep -q '"event":"save"' "$work/t2.jsonl" && fail "a save was reported on a full disk"
cmp -s "$data/jlsm.jl" "$work/save.before" || fail "the save file changed"
cmp -s "$data/jlsm.jl.bak" "$work/backup.before" || fail "the backup changed"
"$binary" --print-save --data-dir "$data" | cmp -s - "$work/before.json" || fail "--print-save shows another record"
grep -q '\.tmp$' <<<"$(ls "$data")" && fail "a temporary file was left behind"

rm -f "$disk/filler" "$disk/filler2"
play 2 "$work/t3.jsonl" || fail "the game did not play once room was made"
grep -q '"event":"save"' "$work/t3.jsonl" || fail "no save once room was made"
grep -q '"Ep1LevelsUnlocked": 3' <<<"$("$binary" --print-save --data-dir "$data")" || fail "level 2 was not saved once room was made"
echo "disk full: the save on a full disk failed in the log, the file and its backup stayed whole, the game played on; saving worked again with room"
