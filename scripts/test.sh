#!/usr/bin/env bash
# Installs what is missing, builds Release and a sanitizer build (address + undefined behaviour),
# and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs"
(cd build/release && ctest --output-on-failure -j "$jobs")
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIZZARA_SANITIZE=ON -DMIZZARA_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ctest --output-on-failure -j "$jobs")
