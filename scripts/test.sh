#!/usr/bin/env bash
# Builds Flottix and runs every test offscreen. FLOTTIX_BUILD and the arguments are
# those of scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh "$@"
cd "${FLOTTIX_BUILD:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
