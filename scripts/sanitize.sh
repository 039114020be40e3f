#!/usr/bin/env bash
# Builds the whole tree with the address and undefined-behaviour sanitizers into
# ./build-asan and runs every test there, offscreen, as scripts/test.sh does. Any
# report stops the test that made it, which then fails.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# Leak checking is off: Qt keeps its plugins, fonts and global statics until the
# process ends, by design, and reports of those would drown real findings.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
FLOTTIX_BUILD=build-asan exec scripts/test.sh "-DCMAKE_CXX_FLAGS=$flags"
