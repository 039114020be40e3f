#!/usr/bin/env bash
# Builds Flottix and its Debian package: build/package/flottix_<version>_<arch>.deb.
# Install it with `sudo apt install ./build/package/flottix_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cd build
cpack -G DEB -B package
ls -1 package/*.deb
