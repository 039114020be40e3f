#!/usr/bin/env bash
# Builds a fuzz target with clang and libFuzzer and runs it for RUNS executions on its
# corpus (build-fuzz/corpus/TARGET, started from the seed files in fuzz/seeds/TARGET
# and those its seeds_ program writes, where it has them).
# FUZZ_JOBS=N shares the runs among N processes on the same corpus (their output goes
# to build-fuzz/fuzz-<n>.log); FUZZ_MAX_LEN is the longest input (default 65536).
#   scripts/fuzz.sh fuzz_paradox 10000000
set -euo pipefail
target=${1:?usage: scripts/fuzz.sh TARGET RUNS}
runs=${2:?usage: scripts/fuzz.sh TARGET RUNS}
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" fuzz
build=$root/build-fuzz
cmake -S "$root" -B "$build" -DFLOTTIX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j2 --target "$target"
corpus=$build/corpus/$target
mkdir -p "$corpus"
seeds=seeds_${target#fuzz_}
if [[ -z $(ls -A "$corpus") ]]; then
  if [[ -d $root/fuzz/seeds/$target ]]; then
    cp "$root/fuzz/seeds/$target"/* "$corpus"/
  fi
  if cmake --build "$build" -j2 --target "$seeds" 2>/dev/null; then
    "$build/fuzz/$seeds" "$corpus"
  fi
fi
# A smaller quarantine than the address sanitizer's 256 MB keeps the resident size of
# a run of ten million inputs well below the memory limit; set ASAN_OPTIONS to choose.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32}
jobs=${FUZZ_JOBS:-1}
options=(-max_len="${FUZZ_MAX_LEN:-65536}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
cd "$build"
if ((jobs > 1)); then
  exec "$build/fuzz/$target" -runs=$((runs / jobs)) -jobs="$jobs" -workers="$jobs" "${options[@]}" "$corpus"
fi
exec "$build/fuzz/$target" -runs="$runs" "${options[@]}" "$corpus"
