#!/usr/bin/env bash
# Configures and builds Flottix into ./build (after installing what it needs).
# FLOTTIX_BUILD names another build folder; arguments go to the configure step:
#   FLOTTIX_BUILD=build-asan scripts/build.sh -DCMAKE_CXX_FLAGS=...
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FLOTTIX_BUILD:-build}
scripts/deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# A CMake package that deps.sh would not install on a fresh machine stops the build here.
scripts/depcheck.sh "$build"
cmake --build "$build" -j"$(nproc)"
