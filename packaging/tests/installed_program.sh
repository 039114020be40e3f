#!/usr/bin/env bash
# Installs the build (first argument: the build folder) into a temporary DESTDIR
# and checks what a user gets: the program folder with its statement files, the
# command links, the menu entries, icons and AppStream file (validated), and the
# installed program itself, started with a fresh HOME: offscreen it creates its
# data folder; under X, started from its menu entry's Exec line, a new vehicle's
# "Összesen" tab runs the totals statements from the installed SQL folder.
# SHOT_DIR, when set, receives a screenshot of the installed program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_for() {  # seconds, then a command that succeeds once the wait is over
  local tries=$(($1 * 10)); shift
  for _ in $(seq "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# The X part: run by scripts/with-openbox.sh on its private display.
if [[ "${1:-}" == --under-x ]]; then
  root=$2 home=$3
  fail() {
    echo "FAIL: $*" >&2
    [[ -z "${SHOT_DIR:-}" ]] || import -window root "$SHOT_DIR/installed-failed.png"
    exit 1
  }
  desktop=$root/usr/share/applications/example.flottix.Flottix.desktop
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  [[ -n "$exec_line" ]] || fail "no Exec line in $desktop"
  unset QT_QPA_PLATFORM XDG_DATA_HOME XDG_CONFIG_HOME
  # The menu entry runs the command by name, as a desktop would through PATH.
  HOME=$home PATH=$root/usr/bin:$PATH $exec_line >"$home/flottix.out" 2>&1 &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  main_window() { xdotool search --onlyvisible --name '^Flottix' | head -1 | grep .; }
  wait_for 30 main_window || fail "the main window did not appear"
  sleep 2  # the splash screen closes by itself
  win=$(main_window)
  xdotool windowactivate --sync "$win"
  # "Jármű" / "Új jármű", then the brand list opens for a choice; Enter takes the first.
  xdotool key --clearmodifiers alt+j Return
  wait_for 15 xdotool search --onlyvisible --name '^Márkák' || fail "the brand list did not open"
  sleep 0.5
  xdotool key Return
  db=$home/.local/share/Flottix/Data/flottix.sqlite
  vehicles() { [[ $(sqlite3 "$db" 'SELECT COUNT(*) FROM jarmu') -ge 1 ]]; }
  wait_for 15 vehicles || fail "no vehicle was created"
  sleep 1
  # The card opens on its general tab with the focus in its first field; one step
  # back is the tab bar, and seven tabs to the right is "Összesen".
  xdotool key shift+Tab
  for _ in 1 2 3 4 5 6 7; do xdotool key Right; sleep 0.2; done
  totals() { [[ $(sqlite3 "$db" 'SELECT COUNT(*) FROM tmpossz') -ge 1 ]]; }
  wait_for 15 totals || fail "the totals table stayed empty: statement files not found?"
  if [[ -n "${SHOT_DIR:-}" ]]; then
    sleep 1
    import -window root "$SHOT_DIR/installed-osszesen.png"
  fi
  ! grep -qi 'hiba\|error' "$home/.local/share/Flottix/Flottix.log" 2>/dev/null ||
    fail "errors logged: $(cat "$home/.local/share/Flottix/Flottix.log")"
  exit 0
fi

build=${1:?usage: installed_program.sh BUILD_FOLDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

# The program folder, its statement files and the command links.
program=$root/usr/lib/flottix
[[ -x $program/Flottix ]] || fail "no $program/Flottix"
[[ -L $root/usr/bin/flottix && $(readlink "$root/usr/bin/flottix") == ../lib/flottix/Flottix ]] ||
  fail "usr/bin/flottix is not a relative link to the program"
[[ -x $root/usr/bin/flottix ]] || fail "usr/bin/flottix does not reach the program"
commands=(flottix)
desktops=(example.flottix.Flottix.desktop)
if [[ -n $(find "$build" -name Flottix_Upd -type f -perm -u+x -print -quit) ]]; then
  [[ -x $program/Flottix_Upd ]] || fail "no $program/Flottix_Upd"
  [[ $(readlink "$root/usr/bin/flottix-upd") == ../lib/flottix/Flottix_Upd ]] ||
    fail "usr/bin/flottix-upd is not a relative link to the tool"
  commands+=(flottix-upd)
  desktops+=(example.flottix.FlottixUpd.desktop)
fi
for command in "${commands[@]}"; do
  gzip -t "$root/usr/share/man/man1/$command.1.gz" || fail "no manual page for $command"
done
for n in $(seq -w 1 16); do
  cmp -s "$here/../../sql/ossz$n.sql" "$program/SQL/ossz$n.sql" || fail "SQL/ossz$n.sql missing or different"
done
[[ ! -e $program/Flottix.ini ]] || fail "a Flottix.ini beside the program would keep the data there"

# Menu entries, icons and the AppStream description.
apps=$root/usr/share/applications
for desktop in "${desktops[@]}"; do
  desktop-file-validate "$apps/$desktop" || fail "$desktop does not validate"
  grep -q '^GenericName\[hu\]=.' "$apps/$desktop" || fail "$desktop has no Hungarian name"
done
grep -qx 'GenericName\[hu\]=Gépjármű nyilvántartás' "$apps/example.flottix.Flottix.desktop" ||
  fail "the program's Hungarian name is missing"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.flottix.Flottix.metainfo.xml" ||
  fail "the metainfo file does not validate"
icons=$root/usr/share/icons/hicolor
[[ -s $icons/scalable/apps/example.flottix.Flottix.svg ]] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/example.flottix.Flottix.png
  file "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a $size x $size PNG"
done
[[ -s $root/usr/share/doc/flottix/copyright ]] || fail "no copyright file"
gzip -t "$root/usr/share/doc/flottix/changelog.gz" || fail "no Debian changelog"

# The installed program with a fresh HOME, offscreen: it creates its data folder.
home=$work/home
mkdir -p "$home"
(
  unset XDG_DATA_HOME XDG_CONFIG_HOME
  cd "$work"
  HOME=$home QT_QPA_PLATFORM=offscreen exec "$root/usr/bin/flottix" >"$work/offscreen.out" 2>&1
) &
pid=$!
data_folder() { [[ -s $home/.local/share/Flottix/Data/flottix.sqlite ]]; }
wait_for 30 data_folder || { cat "$work/offscreen.out"; fail "no data folder in the fresh HOME"; }
sleep 1
kill -0 $pid 2>/dev/null || { cat "$work/offscreen.out"; fail "the installed program stopped"; }
kill $pid
wait $pid 2>/dev/null || true
# The new database is a standard SQLite file: the command line checks it whole.
check=$(sqlite3 "$home/.local/share/Flottix/Data/flottix.sqlite" 'PRAGMA integrity_check' 2>&1) || true
[[ $check == ok ]] || fail "the new database fails the integrity check: $check"
[[ $(sqlite3 "$home/.local/share/Flottix/Data/flottix.sqlite" 'SELECT COUNT(*) FROM jarmutip') -ge 1 ]] ||
  fail "the new database has no vehicle types"

# Through the menu entry under X, again with a fresh HOME.
mkdir -p "$work/home-x"
"$here/../../scripts/with-openbox.sh" "$0" --under-x "$root" "$work/home-x"
echo "installed program OK"
