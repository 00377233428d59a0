#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ in build/fuzz and runs them on their seed corpora.
#   scripts/fuzz.sh                       every target for 30 s (the short run of CI)
#   scripts/fuzz.sh --seconds 600 level   one target for ten minutes
#   scripts/fuzz.sh --runs 10000000 --split 10 --jobs 12
#                                         every target for ten million inputs (the full proof),
#                                         each shared by 10 fuzzing processes of a million inputs
# Options: --seconds S | --runs N, --split K (K processes per target, sharing its corpus),
# --jobs J (targets run side by side, default 2), then target names (save, settings, level,
# script). The seeds in fuzz/corpus/ are never changed: inputs that
# the fuzzer finds worth keeping go to build/fuzz/corpus/, anything that fails to
# build/fuzz/artifacts/ (and the run fails). Each target's figures go to build/fuzz/logs/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=30
runs=""
jobs=2
split=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --split) split="$2"; shift 2 ;;
    save|settings|level|script) targets+=("$1"); shift ;;
    *) echo "fuzz.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(save settings level script)

cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIZZARA_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "$jobs" >/dev/null
mkdir -p build/fuzz/artifacts build/fuzz/logs

root=$(pwd)
run_one() {
  local t="$1" limit
  mkdir -p "build/fuzz/corpus/$t"
  rm -rf "build/fuzz/logs/$t"
  mkdir -p "build/fuzz/logs/$t"
  if [ -n "$runs" ]; then limit="-runs=$((runs / split))"; else limit="-max_total_time=$seconds"; fi
  # Level files are a few kilobytes; a script or a settings file of 8 KiB is already a long one.
  local maxlen=8192
  [ "$t" = level ] && maxlen=65536
  local args=("$limit" -timeout=10 -rss_limit_mb=2048 -max_len="$maxlen" -print_final_stats=1
    -artifact_prefix="$root/build/fuzz/artifacts/$t-" "$root/build/fuzz/corpus/$t" "$root/fuzz/corpus/$t")
  # With --split, libFuzzer runs K processes on the shared corpus and writes fuzz-N.log each.
  if [ "$split" -gt 1 ]; then args=(-jobs="$split" -workers="$split" "${args[@]}"); fi
  (cd "build/fuzz/logs/$t" && "$root/build/fuzz/fuzz/fuzz_$t" "${args[@]}" >run.log 2>&1)
  # A job that found a fault says so in its own log.
  ! grep -q -E 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error' build/fuzz/logs/$t/*.log
}

failed=0
pids=()
names=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.5; done
  run_one "$t" &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do
  t="${names[$i]}"
  if wait "${pids[$i]}"; then
    # With --split, run.log repeats the jobs' own logs: count those alone.
    logs=(build/fuzz/logs/$t/fuzz-*.log)
    [ -e "${logs[0]}" ] || logs=(build/fuzz/logs/$t/run.log)
    execs=$(cat "${logs[@]}" | awk '/stat::number_of_executed_units/ {n += $2} END {print n + 0}')
    echo "fuzz $t: $execs inputs, no failure"
  else
    failed=1
    echo "fuzz $t: FAILED (build/fuzz/logs/$t/)" >&2
    grep -h -E 'ERROR|SUMMARY|Test unit written|runtime error' build/fuzz/logs/$t/*.log | head -5 >&2 || true
  fi
done
exit "$failed"
