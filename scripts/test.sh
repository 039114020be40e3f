#!/usr/bin/env bash
# Builds Flottix with every compiler warning an error, runs the static checker
# (scripts/check.sh) and runs every test offscreen. The tests of the PostgreSQL engine
# run against a private server started here in a temporary folder and stopped at
# the end. FLOTTIX_BUILD and the arguments are those of scripts/build.sh;
# FLOTTIX_WERROR=OFF keeps warnings as warnings (scripts/build.sh alone leaves them so).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/build.sh -DCMAKE_COMPILE_WARNING_AS_ERROR="${FLOTTIX_WERROR:-ON}" "$@"
scripts/check.sh

pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/flottix-pg.XXXXXX")
stop_server() {
  "$root/scripts/pg-server.sh" stop "$pg_dir" || true
  rm -rf "$pg_dir"
}
trap stop_server EXIT
FLOTTIX_TEST_PG=$("$root/scripts/pg-server.sh" start "$pg_dir")
export FLOTTIX_TEST_PG

cd "${FLOTTIX_BUILD:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
