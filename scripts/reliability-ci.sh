#!/usr/bin/env bash
# The short, bounded reliability runs of CI (about a minute on 2 cores): every fuzz target for
# 10 s on its corpus, 8 kills during saves, a random-input soak of 4 scenes in the sanitizer
# build, and a save on a full disk. The full runs and their figures are in docs/reliability.md.
# Expects the Release and sanitizer builds to be there (scripts/test.sh makes build/release and
# build/asan; MIZZARA_RELEASE_DIR and MIZZARA_ASAN_DIR name others).
set -euo pipefail
cd "$(dirname "$0")/.."
release="${MIZZARA_RELEASE_DIR:-build/release}"
asan="${MIZZARA_ASAN_DIR:-build/asan}"
scripts/fuzz.sh --seconds 10 --jobs 2
python3 scripts/kill-test.py --binary "$release/mizzara" --kills 8 --chain 2
python3 scripts/soak.py --binary "$asan/mizzara" --sample 4 --inputs 40 --timeout 300
scripts/disk-full.sh "$release/mizzara"
