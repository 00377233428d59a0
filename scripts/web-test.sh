#!/usr/bin/env bash
# Checks the web page (built by scripts/web.sh into build/web/) in headless Chromium at a phone's
# size (540 x 960), served from 127.0.0.1, against the desktop build of the same sources:
#   - the main menu and a level of each episode draw their first frame with no console error (the
#     main menu's time after the page's start is printed: the goal is 1 s); a tap on PLAY leaves
#     the main menu;
#   - episode 1's first level is played in real time with a finger (touch events) along its shipped
#     solution: the level is won, the save record holds its three stars; after a browser restart on
#     the same profile the record is still there and the level selection shows the stars;
#   - a level of episodes 2 and 3: its first frames drawn by the page match the desktop's
#     screenshots of the same frames, and the page's screen a second in matches the desktop's;
#   - a file renamed into the save folder is still there after the browser restarts;
#   - a save interrupted by the browser's end (tests/web/save-interrupted.mjs) leaves the old record or the new;
#   - the sound runs after a tap; EXIT on the main menu leaves the page with its closed card.
# Every browser run is bounded by `timeout` and fails on a console error. Run by .ci/run.
# Usage: bash scripts/web-test.sh
#   MIZZARA      the desktop build (default build/release/mizzara; bash scripts/test.sh builds it)
#   MIZZARA_WEB_OUT  the page's folder (default build/web, as for scripts/web.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
page="$(realpath -m "${MIZZARA_WEB_OUT:-$root/build/web}")"
desktop="$(realpath -m "${MIZZARA:-$root/build/release/mizzara}")"
fail_setup() { echo "web-test: FAIL $*" >&2; exit 1; }
[ -f "$page/index.html" ] || fail_setup "no page in $page; run bash scripts/web.sh first"
[ -x "$desktop" ] || fail_setup "no desktop build at $desktop (set MIZZARA, or build build/release with bash scripts/test.sh)"
command -v chromium >/dev/null || fail_setup "chromium is not installed (bash scripts/web.sh installs it)"
command -v node >/dev/null || fail_setup "node is not installed (bash scripts/web.sh installs it)"
check_js="$root/web/browser-check.mjs"
compare_js="$root/tests/web/png-compare.mjs"
work="$(mktemp -d)"
# The page's files and the automation scripts the page fetches (?script=probe/...), served together.
site="$work/site"
mkdir -p "$site/probe"
for f in index.html mizzara.js mizzara.wasm mizzara.data; do ln -s "$page/$f" "$site/$f"; done
port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" > "$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do
  python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done
url="http://127.0.0.1:$port/"
failed=0
ok() { echo "web-test: ok   $*"; }
bad() { echo "web-test: FAIL $*"; failed=1; }
check() { # check NAME QUERY [options...]: the page in the browser, screenshot in $work/NAME.png
  local name="$1" query="$2"; shift 2
  if timeout 60 node "$check_js" "$url$query" "$work/$name.png" --timeout 30 "$@" > "$work/$name.log" 2>&1; then
    local first
    first="$(grep -o 'first frame after [0-9]* ms' "$work/$name.log" | head -1 || true)"
    ok "$name${first:+ ($first)}"
  else
    bad "$name"; sed 's/^/    /' "$work/$name.log" | tail -15
  fi
}
play() { # play DATA-DIR SCENE SCRIPT: the desktop build, headless at 540 x 960
  mkdir -p "$1"
  timeout 60 "$desktop" --headless --size 540x960 --data-dir "$1" --scene "$2" --script "$3" > "$1.log" 2>&1 ||
    { bad "desktop run of $2 ($3)"; sed 's/^/    /' "$1.log" | tail -5; }
}
compare() { # compare WHAT A.png B.png LIMITS...: a loose compare of two screenshots
  local what="$1" a="$2" b="$3" result; shift 3
  if result="$(node "$compare_js" "$a" "$b" "$@")"; then ok "$what $result"; else bad "$what $result"; fi
}
worst() { node "$compare_js" "$@" | python3 -c 'import json,sys; print(json.load(sys.stdin).get("worst", 999))' 2>/dev/null || echo 999; }
# Files of the page's memory file system, read in the page and written under a folder:
# the eval's value is a JSON object of base64 contents by name.
read_files_js() { # read_files_js WAIT-FOR-PATH NAME=PATH...
  local wait="$1" list="" pair; shift
  for pair in "$@"; do list+="['${pair%%=*}','${pair#*=}'],"; done
  echo "(async () => {
    for (let i = 0; i < 200 && !FS.analyzePath('$wait').exists; i++) await new Promise((r) => setTimeout(r, 50));
    const out = {};
    for (const [name, path] of [$list]) {
      if (!FS.analyzePath(path).exists) continue;
      const bytes = FS.readFile(path);
      let text = '';
      for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      out[name] = btoa(text);
    }
    return JSON.stringify(out);
  })()"
}
unpack() { # unpack EVAL-OUT DIR: writes the files read by read_files_js
  mkdir -p "$2"
  [ -f "$1" ] || return 0
  python3 -c 'import base64,json,os,sys
for name, data in json.load(open(sys.argv[1])).items(): open(os.path.join(sys.argv[2], name), "wb").write(base64.b64decode(data))' "$1" "$2" ||
    bad "the files read in the page ($1) cannot be unpacked"
}
record_field() { # record_field DATA-DIR EXPRESSION: a value of the save record, read by the desktop build
  "$desktop" --print-save --data-dir "$1" 2>/dev/null | python3 -c "import json,sys; r=json.load(sys.stdin); print($2)" 2>/dev/null || echo none
}

# --- first frames, the main menu, a tap --------------------------------------------------------
check main-menu "?nosync"
ms="$(grep -o 'first frame after [0-9]*' "$work/main-menu.log" | awk '{print $4}' | head -1 || true)"
# The 1 s goal is a figure to watch, not a pass mark: a busy CI machine may miss it for reasons
# of its own (the start-up's speed is measured in bench/ and docs/performance.md).
if [ -z "$ms" ]; then bad "main menu: no first frame"
elif [ "$ms" -le 1000 ]; then ok "main menu within 1 s ($ms ms)"
else echo "web-test: note the main menu's first frame came after $ms ms, over the 1 s goal"; fi
check ep1-level "?scene=EP1Level1&nosync"
check tap-play "?nosync" --taps "270,630"
if [ -f "$work/tap-play.png" ] && ! cmp -s "$work/tap-play.png" "$work/main-menu.png"; then ok "a tap on PLAY leaves the main menu"; else bad "the tap on PLAY changed nothing"; fi

# --- episode 1 played with a finger, the record kept --------------------------------------------
level="$root/assets/levels/ep1/level01.tmj"
python3 "$root/tests/web/solution-touches.py" "$level" --hold 1 --touches "$work/finger.txt" --script "$work/finger-desktop.txt" ||
  fail_setup "the finger for $level cannot be made from its solution"
printf 'wait 1\n' >> "$work/finger-desktop.txt"
# The same finger on the desktop first: it must win there, or the page is not what failed.
play "$work/desktop-save" EP1Level1 "$work/finger-desktop.txt"
stars="$(record_field "$work/desktop-save" "r['EP1Stars'][0]")"
if [ "$stars" = 3 ]; then ok "the finger wins EP1Level1 on the desktop (3 stars)"; else bad "the finger does not win EP1Level1 on the desktop (stars: $stars)"; fi
save="/libsdl/Mizzara/Mizzara/jlsm.jl"
# The finger plays in real time against the page's own frames; on a busy machine the page has
# stalled badly enough once to lose the level (about one run in four on a loaded 2-core machine;
# the same finger won on the desktop just before). A lost first play is said and played once more
# on a new profile; a page that loses twice fails.
for attempt in 1 2; do
  rm -rf "$work/profile" "$work/page-save"
  mkdir -p "$work/profile"
  check ep1-finger "?scene=EP1Level1&trace=/tmp/trace.jsonl" --profile "$work/profile" --touches "$work/finger.txt" \
    --eval "$(read_files_js "$save" "jlsm.jl=$save" "trace.jsonl=/tmp/trace.jsonl")" --eval-out "$work/ep1-finger.json"
  unpack "$work/ep1-finger.json" "$work/page-save"
  grep -o 'played [0-9]* touch events in [0-9]* ms ([0-9]* ms planned)' "$work/ep1-finger.log" | sed 's/^/web-test:      /' || true
  grep -q '"event":"save"' "$work/page-save/trace.jsonl" 2>/dev/null && break
  if [ "$attempt" = 1 ]; then
    cp "$work/ep1-finger.png" "$work/ep1-finger-lost.png" 2>/dev/null || true
    echo "web-test: note the finger lost EP1Level1 in the page on its first play (its last frame: ep1-finger-lost.png); playing it once more"
  fi
done
if grep -q '"event":"save"' "$work/page-save/trace.jsonl" 2>/dev/null; then ok "the level was won and saved (the trace's save)"; else bad "no save in the page's trace"; fi
stars="$(record_field "$work/page-save" "r['EP1Stars'][0], r['Ep1LevelsUnlocked']")"
if [ "$stars" = "3 2" ]; then ok "the page's save record: EP1Level1 3 stars, level 2 unlocked"; else bad "the page's save record (EP1Level1 stars, levels unlocked): $stars"; fi
rm -f "$work/page-save/trace.jsonl"
# A new browser process on the same profile: the record read back from IndexedDB, and the level
# selection drawing level 1's stars as the desktop draws them for the same record.
check ep1-reload "?scene=LevelSelectionEP1" --profile "$work/profile" --hold 1 \
  --eval "$(read_files_js "$save" "jlsm.jl=$save")" --eval-out "$work/ep1-reload.json"
unpack "$work/ep1-reload.json" "$work/reload-save"
if [ -f "$work/page-save/jlsm.jl" ] && cmp -s "$work/page-save/jlsm.jl" "$work/reload-save/jlsm.jl"; then ok "the record outlives the browser"; else bad "the record after the restart differs or is missing"; fi
printf 'wait 1\ndump %s\nscreenshot %s\n' "$work/selection.json" "$work/selection-stars.png" > "$work/selection.txt"
play "$work/page-save" LevelSelectionEP1 "$work/selection.txt"
printf 'wait 1\nscreenshot %s\n' "$work/selection-none.png" > "$work/selection-none.txt"
play "$work/empty-save" LevelSelectionEP1 "$work/selection-none.txt"
rect="$(python3 -c 'import json,sys
o=[o for o in json.load(open(sys.argv[1]))["objects"] if o["name"] == "Stars1"][0]
print(",".join(str(v) for v in o["screenRect"]), o["sprite"])' "$work/selection.json" 2>/dev/null || echo "none none")"
# Level 1's stars: the page's picture must be close to the desktop's three stars (measured 10 of
# 255 per channel: edges) and at least twice as far from the desktop's empty slot (measured 60).
with="$(worst "$work/ep1-reload.png" "$work/selection-stars.png" --region "${rect% *}")"
without="$(worst "$work/ep1-reload.png" "$work/selection-none.png" --region "${rect% *}")"
if [ "${rect#* }" = stars_3 ] && python3 -c "import sys; w,o=float(sys.argv[1]),float(sys.argv[2]); sys.exit(0 if w <= 20 and o >= 2*w else 1)" "$with" "$without"; then
  ok "the level selection shows level 1's three stars (mean difference $with to the desktop's, $without to no stars)"
else
  bad "the level selection's level 1 stars (desktop sprite ${rect#* }; difference $with to three stars, $without to none)"
fi

# --- episodes 2 and 3: the first frames against the desktop's -----------------------------------
# Exact frames: the page runs an automation script headless (its own engine and software drawing,
# a fixed 1/60 s a frame, as the desktop's headless run) and screenshots frames 1 (the opening
# transition over the level) and 40 (the level); the desktop does the same. Measured: 0.5-3 of 255
# per channel on average (nanosvg against librsvg: edges, a gradient); a wrong or missing scene is
# 50-130, one missing picture the size of a block shows as a block difference far above 24.
printf 'frames 1\nscreenshot /tmp/frame1.png\nframes 39\nscreenshot /tmp/frame40.png\n' > "$site/probe/first-frames.txt"
for ep in 2 3; do
  printf 'frames 1\nscreenshot %s\nframes 39\nscreenshot %s\nframes 20\nscreenshot %s\n' \
    "$work/ep$ep-desktop-1.png" "$work/ep$ep-desktop-40.png" "$work/ep$ep-desktop-60.png" > "$work/ep$ep-first.txt"
  play "$work/ep$ep-save" "EP${ep}Level1" "$work/ep$ep-first.txt"
  check "ep$ep-frames" "?scene=EP${ep}Level1&nosync&headless&script=probe/first-frames.txt" --wait-for "Assets:" \
    --eval "$(read_files_js /tmp/frame40.png frame1.png=/tmp/frame1.png frame40.png=/tmp/frame40.png)" --eval-out "$work/ep$ep-frames.json"
  unpack "$work/ep$ep-frames.json" "$work/ep$ep-page"
  for f in 1 40; do
    compare "EP${ep}Level1 frame $f: page against desktop" "$work/ep$ep-page/frame$f.png" "$work/ep$ep-desktop-$f.png" --max-mean 3 --max-block 24
  done
  # The page as a player opens it (the browser's canvas, real time): a second after the first
  # frame the transition is over; compared with the desktop's frame 60 by the mean only, as the
  # frame the browser shows is only about that one (measured 1-2.3).
  check "ep$ep-level" "?scene=EP${ep}Level1&nosync" --hold 1
  compare "EP${ep}Level1 in the browser a second in, against desktop frame 60" "$work/ep$ep-level.png" "$work/ep$ep-desktop-60.png" --max-mean 6
done

# --- every scene of the list opens in the page ----------------------------------------------------
# One headless run walks the whole scene list (`scene NAME`, two frames, the frame drawn): every
# scene the desktop opens must open in the page with no console error, its first frame drawn.
# The desktop says which names open (a scene named in the list but not built yet refuses there too).
"$desktop" --list-scenes > "$work/scenes.txt" 2>/dev/null || fail_setup "the desktop build cannot list its scenes"
python3 - "$desktop" "$work/scenes.txt" "$work/every-scene.txt" "$work/every-scene-save" <<'PY' || bad "the desktop does not walk its own scene list"
import re, subprocess, sys
desktop, names_file, script, data = sys.argv[1:]
names = [n.strip() for n in open(names_file) if n.strip()]
walk = lambda shot: "".join(f"scene {n}\nframes 2\nscreenshot {shot}\n" for n in names)
for _ in range(len(names) + 1):
    open(script + ".desktop", "w").write(walk(data + ".png"))
    run = subprocess.run([desktop, "--headless", "--size", "540x960", "--data-dir", data, "--script", script + ".desktop"],
                         capture_output=True, text=True, timeout=120)
    if run.returncode == 0:
        break
    refused = re.search(r":(\d+): scene: ", run.stderr)
    if not refused:
        sys.exit(f"the desktop walk failed: {run.stderr.strip()[-300:]}")
    names.pop((int(refused.group(1)) - 1) // 3)
open(names_file, "w").write("".join(n + "\n" for n in names))
open(script, "w").write(walk("/tmp/every-scene.png"))
PY
opened=$(wc -l < "$work/scenes.txt")
cp "$work/every-scene.txt" "$site/probe/every-scene.txt"
check every-scene "?nosync&headless&script=probe/every-scene.txt&trace=/tmp/every.jsonl" --wait-for "Assets:" --timeout 90 \
  --eval "$(read_files_js /tmp/every-scene.png trace.jsonl=/tmp/every.jsonl)" --eval-out "$work/every-scene.json"
unpack "$work/every-scene.json" "$work/every-scene-page"
missing="$(python3 -c 'import json,sys
seen = {e.get("name") for e in map(json.loads, open(sys.argv[1])) if e.get("event") == "scene"}
print(", ".join(n.strip() for n in open(sys.argv[2]) if n.strip() and n.strip() not in seen))' "$work/every-scene-page/trace.jsonl" "$work/scenes.txt" 2>/dev/null || echo "no trace")"
if [ "$opened" -eq 0 ]; then bad "the desktop opened no scene of its list"
elif [ -z "$missing" ]; then ok "every scene the desktop opens opens in the page ($opened scenes)"; else bad "scenes that did not open in the page: $missing"; fi

# --- the save folder across a browser restart ---------------------------------------------------
mkdir -p "$work/probe-profile"
store="(async()=>{const d='/libsdl/Mizzara/Mizzara'; FS.writeFile(d+'/probe.tmp','kept'); FS.rename(d+'/probe.tmp', d+'/probe.txt'); await new Promise(r=>setTimeout(r,1500)); return 'stored';})()"
check save-write "" --profile "$work/probe-profile" --eval "$store"
check save-read "" --profile "$work/probe-profile" --eval "FS.readFile('/libsdl/Mizzara/Mizzara/probe.txt',{encoding:'utf8'})"
if grep -q 'eval: "kept"' "$work/save-read.log"; then ok "the save folder outlives the browser"; else bad "the save folder was not kept"; fi

# --- a save interrupted by the browser's end -----------------------------------------------------
# The browser killed before, during and after a save's write-back to IndexedDB, and restarted on
# the same profile: the record is the old or the new, whole and loaded, the backup the one before.
if timeout 120 node "$root/tests/web/save-interrupted.mjs" "$page" > "$work/save-interrupted.log" 2>&1; then
  ok "a save interrupted by the browser's end leaves the old record or the new ($(grep -c ': ok ' "$work/save-interrupted.log") checks)"
else
  bad "a save interrupted by the browser's end"; sed 's/^/    /' "$work/save-interrupted.log" | tail -15
fi

# --- the page: the sound after a tap, EXIT ------------------------------------------------------
# Browsers start a page's sound only after a gesture; the first finger lift must start it.
check sound "?nosync" --taps "270,150" --eval "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
if grep -q 'eval: "running"' "$work/sound.log"; then ok "the sound runs after a tap"; else bad "the sound did not start after a tap ($(grep -o 'eval: .*' "$work/sound.log"))"; fi
# The exit icon, then EXIT: a tab with no page before it (history.go does nothing) shows the card.
check exit "?nosync" --init "history.go = function () {};" --taps "62,895;175,576" \
  --eval "getComputedStyle(document.getElementById('closed')).display"
if grep -q 'eval: "flex"' "$work/exit.log"; then ok "EXIT shows the closed card"; else bad "EXIT did not show the closed card"; fi

if [ "$failed" -ne 0 ]; then
  kept="$root/build/web-test-failed"
  rm -rf "$kept"; cp -r "$work" "$kept"; rm -rf "$kept/site"
  echo "web-test: FAILED (logs and screenshots kept in $kept)"
  exit 1
fi
echo "web-test: all passed"
