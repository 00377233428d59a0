#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots/: every front-end screen and one level of each episode
# (and the episode-1 game over), at 540x960, 1080x1920, 1280x720 and 320x480, played headless the
# way a player would reach them. The game binary is $MIZZARA (default build/release/mizzara); it
# is not built here.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${MIZZARA:-build/release/mizzara}
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

solution() { # the level file's solution, one command a line
  python3 -c "import json,sys;d=json.load(open(sys.argv[1]));print({p['name']:p['value'] for p in d['properties']}['solution'])" "$1"
}

# Progress a player might have: the first two levels of episode 1 won, the story seen.
mkdir -p "$work/progress"
for level in 1 2; do
  { echo "wait 0.5"; echo "click PlayStart"; echo "wait 3.1"; solution "assets/levels/ep1/level0$level.tmj"; echo "wait 1"; echo "quit"; } > "$work/win$level.txt"
  "$game" --headless --data-dir "$work/progress" --scene "EP1Level$level" --script "$work/win$level.txt" >/dev/null 2>&1
done

shot() { # name scene size script-lines...
  local name=$1 scene=$2 size=$3
  shift 3
  rm -rf "$work/data" && cp -r "$work/progress" "$work/data"
  printf '%s\n' "$@" "screenshot $PWD/$out/$name-$size.png" "quit" > "$work/shot.txt"
  "$game" --headless --size "$size" --data-dir "$work/data" --scene "$scene" --script "$work/shot.txt" >/dev/null 2>&1 ||
    echo "warning: $name at $size did not finish" >&2
}

for size in 540x960 1080x1920 1280x720 320x480; do
  shot main-menu MainMenu "$size" "wait 1.5"
  shot story-1 "Story 1" "$size" "wait 11"
  shot story-2 "Story 2" "$size" "wait 9.6"
  shot story-3 "Story 3" "$size" "wait 6"
  shot episode-selection EpisodeSelection "$size" "wait 0.8" "click CloseInfoUI" "wait 1.5"
  shot locker Locker "$size" "wait 0.8" "click closeInfoUI" "click OpenLocker" "wait 0.3" "click closeInfoUI" "wait 1"
  shot level-selection-ep1 LevelSelectionEP1 "$size" "wait 1.5"
  shot level-selection-ep2 LevelSelectionEP2 "$size" "wait 1.5"
  shot level-selection-ep3 LevelSelectionEP3 "$size" "wait 1.5"
  shot ep1-level EP1Level7 "$size" "wait 0.5" "click PlayStart" "wait 3.5"
  shot ep1-game-over EP1Level1 "$size" "wait 0.5" "click PlayStart" "wait 19.6"
  shot ep2-level EP2Level1 "$size" "wait 7"
  shot ep3-level EP3Level1 "$size" "wait 7"
done
echo "wrote $(ls "$out" | wc -l) files in $out"
