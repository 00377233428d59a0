#!/usr/bin/env bash
# Checks the web page (built by scripts/web.sh into build/web/) in headless Chromium at a phone's
# size: the main menu and a level of each episode draw their first frame with no console error,
# the first frame of the main menu comes within 1 s of the page's start, a tap on PLAY leaves the
# main menu, and a file renamed into the save folder is still there after the browser restarts.
# Not in CI yet (see docs/web.md). Usage: bash scripts/web-test.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
page="$root/build/web"
[ -f "$page/index.html" ] || { echo "web-test: no page in $page; run bash scripts/web.sh first" >&2; exit 1; }
work="$(mktemp -d)"
port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page" > "$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do
  python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done
url="http://127.0.0.1:$port/"
check() { # check NAME QUERY [options...]
  local name="$1" query="$2"; shift 2
  if timeout 60 node --experimental-websocket "$root/web/browser-check.mjs" "$url$query" "$work/$name.png" --timeout 30 "$@" > "$work/$name.log" 2>&1; then
    echo "web-test: ok   $name ($(grep -o 'first frame after [0-9]* ms' "$work/$name.log" | head -1))"
  else
    echo "web-test: FAIL $name"; sed 's/^/    /' "$work/$name.log" | tail -15; failed=1
  fi
}
failed=0
check main-menu "?nosync"
ms="$(grep -o 'first frame after [0-9]*' "$work/main-menu.log" | awk '{print $4}' | head -1)"
if [ -n "$ms" ] && [ "$ms" -le 1000 ]; then echo "web-test: ok   main menu within 1 s ($ms ms)"; else echo "web-test: FAIL main menu first frame ${ms:-never}"; failed=1; fi
check ep1-level "?scene=EP1Level1&nosync"
check ep2-level "?scene=EP2Level1&nosync"
check ep3-level "?scene=EP3Level1&nosync"
check tap-play "?nosync" --taps "270,630"
if [ -f "$work/tap-play.png" ] && ! cmp -s "$work/tap-play.png" "$work/main-menu.png"; then echo "web-test: ok   a tap on PLAY leaves the main menu"; else echo "web-test: FAIL the tap on PLAY changed nothing"; failed=1; fi
mkdir -p "$work/profile"
store="(async()=>{const d='/libsdl/Mizzara/Mizzara'; FS.writeFile(d+'/probe.tmp','kept'); FS.rename(d+'/probe.tmp', d+'/probe.txt'); await new Promise(r=>setTimeout(r,1500)); return 'stored';})()"
check save-write "" --profile "$work/profile" --eval "$store"
check save-read "" --profile "$work/profile" --eval "FS.readFile('/libsdl/Mizzara/Mizzara/probe.txt',{encoding:'utf8'})"
if grep -q 'eval: "kept"' "$work/save-read.log"; then echo "web-test: ok   the save folder outlives the browser"; else echo "web-test: FAIL the save folder was not kept"; failed=1; fi
if [ "$failed" -ne 0 ]; then echo "web-test: FAILED"; exit 1; fi
echo "web-test: all passed"
