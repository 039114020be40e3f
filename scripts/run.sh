#!/usr/bin/env bash
# Builds Flottix and starts it. On its first start it creates its data folder
# (~/.local/share/Flottix/Data) with a new database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/app/Flottix
