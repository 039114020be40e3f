#!/usr/bin/env bash
# Installs the Debian packages Flottix needs to build, run and test; `deps.sh fuzz`
# adds clang and libFuzzer for the fuzz targets (scripts/fuzz.sh). The tests run under
# the Hungarian locale hu_HU.UTF-8, which is generated here when the machine lacks it.
# Quick when everything is already there: apt-get runs only for missing packages.
set -euo pipefail

packages=(
  build-essential cmake pkg-config mold
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libqt6sql6-sqlite qt6-qpa-plugins
  libsqlite3-dev libgl-dev qt6-charts-dev libqt6opengl6-dev
  qt6-translations-l10n
  libsodium-dev libzip-dev pxlib-dev
  xdg-utils fonts-dejavu-core unzip locales
  libxlsxwriter-dev python3-openpyxl python3-html5lib
  libreoffice-calc-nogui
  libqscintilla2-qt6-dev
  xvfb xauth openbox xdotool x11-utils imagemagick python3
  postgresql-15 libqt6sql6-psql
  sqlite3 desktop-file-utils appstream dpkg-dev file poppler-utils time
  cppcheck
)

if [[ ${1:-} == fuzz ]]; then
  packages+=(clang libfuzzer-14-dev)
fi

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locale every user of the program has, and the one the tests run under.
if ! locale -a 2>/dev/null | grep -qix 'hu_HU\.utf-\?8'; then
  echo "Generating the locale hu_HU.UTF-8"
  "${sudo_cmd[@]}" localedef -i hu_HU -c -f UTF-8 hu_HU.UTF-8
fi
