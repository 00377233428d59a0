#!/usr/bin/env bash
# Writes the replay hash of each given level file (default: every level of every episode) into
# tests/levels/replay_hashes.json, as `mizzara --check-level` prints it, keeping the entries of
# the other levels. Run it in a commit that means to change a level or the physics, and say so in
# the commit message. Refuses to write while a given level does not pass its check.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MIZZARA_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target mizzara >/dev/null
out=tests/levels/replay_hashes.json
if [ $# -gt 0 ]; then files=("$@"); else files=(assets/levels/ep*/level*.tmj); fi

declare -A hashes
if [ -f "$out" ]; then
  while IFS= read -r line; do
    if [[ $line =~ \"([^\"]+)\":\ *\"([0-9a-f]+)\" ]]; then hashes[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}; fi
  done < "$out"
fi

failed=0
for f in "${files[@]}"; do
  line=$("$build/mizzara" --check-level "$f" | grep -v '^warning: ') || { echo "$line"; failed=1; continue; }
  key=${f#*assets/levels/}
  hashes[$key]=${line##* replay }
done
if [ "$failed" -ne 0 ]; then echo "some levels do not pass; nothing written" >&2; exit 1; fi

{
  echo "{"
  keys=$(printf '%s\n' "${!hashes[@]}" | sort)
  n=$(echo "$keys" | wc -l)
  i=0
  for key in $keys; do
    i=$((i + 1))
    sep=","
    [ "$i" -eq "$n" ] && sep=""
    echo "  \"$key\": \"${hashes[$key]}\"$sep"
  done
  echo "}"
} > "$out"
echo "wrote $out (${#files[@]} levels checked, ${#hashes[@]} listed)"
