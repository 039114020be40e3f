#!/usr/bin/env bash
# Checks that scripts/deps.sh installs every CMake package the configure step loaded.
# Usage: scripts/depcheck.sh [BUILD_DIR]   (after a configure; default build/)
#
# Every *_DIR entry of BUILD_DIR/CMakeCache.txt that points at a CMake package folder is
# mapped to the Debian package that owns it (dpkg -S). That package must be listed in
# scripts/deps.sh or be pulled in by a listed one through Depends/PreDepends (apt's
# resolver, recommends and suggests off). A package that is on this machine only because
# somebody installed it by hand is reported, and the script exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cache="$build/CMakeCache.txt"
[[ -f "$cache" ]] || { echo "depcheck: no $cache (configure first)" >&2; exit 2; }

# The packages deps.sh lists: the words of its packages=( … ) block.
mapfile -t listed < <(sed -n '/^packages=(/,/^)/p' scripts/deps.sh | sed 's/#.*//' |
  tr ' ()' '\n\n\n' | grep -E '^[a-z0-9][a-z0-9+.-]+$' | grep -vx 'packages=' | sort -u)
((${#listed[@]})) || { echo "depcheck: no packages found in scripts/deps.sh" >&2; exit 2; }

# Everything those packages pull in when installed without recommends.
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
  --no-breaks --no-replaces --no-enhances "${listed[@]}" 2>/dev/null |
  grep -E '^[a-z0-9]' | sed 's/:.*//' | sort -u)

missing=()
checked=0
while IFS= read -r dir; do
  [[ -d "$dir" ]] || continue
  file=$(find "$dir" -maxdepth 1 -name '*.cmake' -print -quit)
  [[ -n "$file" ]] || continue
  owner=$(dpkg -S "$file" 2>/dev/null | head -n 1 | cut -d: -f1 || true)
  [[ -n "$owner" ]] || continue          # a package folder of the project's own build
  checked=$((checked + 1))
  grep -qx -- "$owner" <<<"$closure" || missing+=("$owner ($dir)")
done < <(grep -E '^[A-Za-z0-9_]+_DIR:(PATH|INTERNAL)=/' "$cache" | cut -d= -f2- | sort -u)

if ((${#missing[@]})); then
  printf 'depcheck: not installed by scripts/deps.sh: %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "depcheck: the $checked CMake packages the configure step loaded all come from scripts/deps.sh"
