#!/usr/bin/env bash
# Writes tests/levels/replay_hashes.json anew: the replay hash of every shipped level's solution,
# as `mizzara --check-level` prints it. Run it in a commit that means to change a level or the
# physics, and say so in the commit message. Level files given as arguments are the only ones
# written (default: every level of every episode).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target mizzara >/dev/null
out=tests/levels/replay_hashes.json
if [ $# -gt 0 ]; then files=("$@"); else files=(assets/levels/ep*/level*.tmj); fi
report=$(build/release/mizzara --check-level "${files[@]}") || { echo "$report"; echo "a level does not pass; fix it first" >&2; exit 1; }
{
  echo "{"
  n=${#files[@]}
  i=0
  for f in "${files[@]}"; do
    i=$((i + 1))
    key=${f#assets/levels/}
    name=$(basename "$f")
    episode=$(basename "$(dirname "$f")")
    # The lines come in the order of the files; pick this file's line by its position.
    line=$(echo "$report" | grep -v '^warning: ' | sed -n "${i}p")
    hash=${line##* replay }
    sep=","
    [ "$i" -eq "$n" ] && sep=""
    echo "  \"$key\": \"$hash\"$sep"
  done
  echo "}"
} > "$out"
echo "wrote $out (${#files[@]} levels)"
