#!/usr/bin/env bash
# Measures Flottix on two generated fleets (1,000 vehicles x ten years, about a million
# refuellings stored in date order with all vehicles mixed, one vehicle with 10,000,
# the current mandatory items and service operations of every vehicle and a trip log;
# and the same with 10,000 vehicles) and prints every figure beside a reference
# measured in the same run, the ratio, the goal and the peak memory of each process,
# then the figures of both fleets side by side with their growth factor, and the
# import of a fuel-card statement of 10,000 lines over 500 vehicles (preview, store)
# beside a bare SQLite insert of the same rows.
#
# Builds what it needs in build/bench-release (Release, -DFLOTTIX_BENCH=ON; the
# environment variables BENCH_BUILD_DIR and BENCH_BUILD_TYPE choose another tree). Each fleet
# is generated once and kept in build/bench-fleet/fleet-v<generator version>-<vehicles>
# (BENCH_LARGE_FLEET=0 leaves the large fleet out). Short
# figures are the best of three runs; the report, the exports and the start-up of a
# process once each (the start-up three times). Windows are shown on the offscreen
# platform unless QT_QPA_PLATFORM says otherwise.
#
# scripts/bench.sh --postgresql measures the same fleet on PostgreSQL as well: moved
# by Flottix's own transfer into a private server (scripts/pg-server.sh, disk syncs on,
# pg_stat_statements loaded), the heavy card, the totals tab, the whole-fleet rebuild
# and the CSV export are measured there beside the server's own time for the same
# statements and psql's \copy, and beside the SQLite figures (on the first fleet).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/${BENCH_BUILD_DIR:-build/bench-release}
buildType=${BENCH_BUILD_TYPE:-Release}
bin=$build/bench
work=$build/bench-run
postgresql=0
case ${1:-} in
  --postgresql) postgresql=1 ;;
  "") ;;
  *) echo "usage: $0 [--postgresql]" >&2; exit 2 ;;
esac

scripts/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
echo "Building the benchmark programs ($buildType) in ${build#"$root"/} ..."
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$buildType" -DFLOTTIX_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_flottix bench_bare_window bench_bare_window_libs bench_bare_pdf \
  bench_bare_xlsx bench_preview bench_statement >/dev/null

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export LC_ALL=C.UTF-8
rm -rf "$work"
mkdir -p "$work"

# generate VEHICLES: sets fleet and db to the cached fleet of that many vehicles.
generate() {
  local line
  fleet=""
  while IFS= read -r line; do
    case $line in
      FLEET\ *) fleet=${line#FLEET } ;;
      *) echo "$line" ;;
    esac
  done < <("$bin/bench_flottix" generate "$root/build/bench-fleet" "$1")
  [[ -n $fleet ]] || { echo "The fleet of $1 vehicles was not generated." >&2; exit 1; }
  db=$fleet/flottix.sqlite
  echo "Fleet of $1 vehicles: $db ($(du -m "$db" | cut -f1) MB)"
  # Flottix reads its database folder from the Flottix.ini beside the program.
  printf '[Adatbazis]\nUtvonal=%s\n' "$fleet" > "$bin/Flottix.ini"
}

# run NAME CMD...: runs CMD under /usr/bin/time; sets MS to the command's own FIGURE
# line for NAME, else the sum of the sqlite3 shell's "Run Time: real" lines (its
# statements alone), else the wall time of the process; MB to its peak resident memory. INFO lines of the command are kept for the notes.
notes=()
notePrefix=""
run() {
  local name=$1 start end
  shift
  start=$EPOCHREALTIME
  if ! BENCH_LAUNCH_US=$start /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >"$work/out.txt" 2>"$work/err.txt"; then
    echo "FAILED: $*" >&2
    cat "$work/out.txt" "$work/err.txt" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  MS=$(awk -v n="$name" '$1 == "FIGURE" && $2 == n { print $3 }' "$work/out.txt")
  [[ -n $MS ]] || MS=$(awk '$1 == "Run" && $2 == "Time:" { t += $4; n++ } END { if (n) printf "%.1f", t * 1000 }' "$work/out.txt")
  [[ -n $MS ]] || MS=$(awk -v a="${start/./}" -v b="${end/./}" 'BEGIN { printf "%.1f", (b - a) / 1000 }')
  MB=$(awk 'END { printf "%.0f", $1 / 1024 }' "$work/time.txt")
  while IFS= read -r line; do notes+=("$notePrefix$line"); done < <(sed -n 's/^INFO //p' "$work/out.txt")
}

# best N NAME CMD...: the best of N runs (MS), the largest peak (MB).
best() {
  local n=$1 name=$2 bestMs="" bestMb=0 i
  shift 2
  for ((i = 0; i < n; i++)); do
    run "$name" "$@"
    if [[ -z $bestMs ]] || awk -v a="$MS" -v b="$bestMs" 'BEGIN { exit !(a < b) }'; then bestMs=$MS; fi
    ((MB > bestMb)) && bestMb=$MB
  done
  MS=$bestMs
  MB=$bestMb
}

# figure NAME: the command's own FIGURE line for NAME (after run or best).
figure() { awk -v n="$1" '$1 == "FIGURE" && $2 == n { print $3 }' "$work/out.txt"; }

# shell SCRIPT: the sqlite3 shell running the statements Flottix ran, best of three.
# A statement that named HU_NOCASE runs with NOCASE in the shell.
shell_script() {
  best 3 none sqlite3 -bail "$db" -init "$1" ".quit"
}

rows=()
# row FIGURE FLOTTIX_MS FLOTTIX_MB REFERENCE REF_MS REF_MB GOAL
row() { rows+=("$1|$2|$3|$4|$5|$6|$7"); }

# measure_fleet VEHICLES: every figure on the fleet of that many vehicles, into rows.
measure_fleet() {
  local vehicles=$1
  generate "$vehicles"
  notePrefix="[$vehicles vehicles] "
  rows=()
  echo "Measuring on the fleet of $vehicles vehicles ..."
  best 3 startup "$bin/bench_flottix" startup
  fMs=$MS fMb=$MB
  best 3 startup "$bin/bench_bare_window"
  row "start to main window + vehicle list idle" "$fMs" "$fMb" "bare Qt window program" "$MS" "$MB" 1.5
  # The same bare window loading every library the program loads: what is left
  # beside it is the program's own start.
  best 3 startup "$bin/bench_bare_window_libs"
  row "start (beside a window with its libraries)" "$fMs" "$fMb" "bare window, same libraries" "$MS" "$MB" -

  run list "$bin/bench_flottix" list "$work/list.sql"
  fMs=$MS fMb=$MB
  shell_script "$work/list.sql"
  row "vehicle list opened" "$fMs" "$fMb" "sqlite3: its statements" "$MS" "$MB" 2

  run card "$bin/bench_flottix" card "$work/card.sql"
  fMs=$MS fMb=$MB
  shell_script "$work/card.sql"
  row "card of the 10,000-refuelling vehicle" "$fMs" "$fMb" "sqlite3: its statements" "$MS" "$MB" 2

  run search "$bin/bench_flottix" search
  row "vehicle list search, slowest letter" "$MS" "$MB" "-" - - -

  run warnings "$bin/bench_flottix" warnings "$work/warnings.sql"
  fMs=$MS fMb=$MB
  shell_script "$work/warnings.sql"
  row "expiry warnings opened (as at start)" "$fMs" "$fMb" "sqlite3: its statements" "$MS" "$MB" -

  # The overview as after a card's save (it is also read within the start-up figure).
  run overview "$bin/bench_flottix" overview "$work/overview.sql"
  fMs=$MS fMb=$MB
  shell_script "$work/overview.sql"
  # Its goal: within 100 ms on the first fleet, within 1 s on the large one.
  row "fleet overview read again and shown" "$fMs" "$fMb" "goal: within $(((vehicles == smallFleet) ? 100 : 1000)) ms" \
    "$(((vehicles == smallFleet) ? 100 : 1000))" - 1
  row "fleet overview (beside its statements)" "$fMs" "$fMb" "sqlite3: its statements" "$MS" "$MB" -

  run totals "$bin/bench_flottix" totals "$work/totals.sql"
  fMs=$MS fMb=$MB
  shell_script "$work/totals.sql"
  row "totals tab entered (\"Összesen\")" "$fMs" "$fMb" "sqlite3: its statements" "$MS" "$MB" -

  run rebuild "$bin/bench_flottix" rebuild "$work/rebuild.sql"
  fMs=$MS fMb=$MB
  shell_script "$work/rebuild.sql"
  row "whole-fleet totals rebuild (2024)" "$fMs" "$fMb" "sqlite3: ossz01-16 statements" "$MS" "$MB" -

  run report "$bin/bench_flottix" report "$work/report.pdf" "$work/report.txt"
  fMs=$MS fMb=$MB
  run report "$bin/bench_bare_pdf" "$work/report.txt" "$work/bare.pdf"
  row "refuelling report 2024 to PDF" "$fMs" "$fMb" "bare QPdfWriter, same lines" "$MS" "$MB" -

  # The preview of the same report: its first page within 1 s of the command, under 150 MB.
  run preview "$bin/bench_preview"
  row "preview of the refuelling report 2024" "$MS" "$MB" "goal: first page within 1 s" 1000 - 1

  run triplog "$bin/bench_flottix" triplog "$work/triplog.pdf" "$work/triplog.txt"
  fMs=$MS fMb=$MB
  run triplog "$bin/bench_bare_pdf" "$work/triplog.txt" "$work/bare-triplog.pdf"
  row "trip-log report of a month to PDF" "$fMs" "$fMb" "bare QPdfWriter, same lines" "$MS" "$MB" -

  run csv "$bin/bench_flottix" csv "$work/export.csv"
  fMs=$MS fMb=$MB
  printf '.bail on\n.timer on\n.headers on\n.mode csv\n.output %s\nSELECT * FROM fogyaszt ORDER BY fogyaszt;\n' \
    "$work/shell.csv" >"$work/csv.sql"
  run none sqlite3 "$db" -init "$work/csv.sql" ".quit"
  row "CSV export of every refuelling" "$fMs" "$fMb" "sqlite3 .mode csv" "$MS" "$MB" 2
  csvSizes+=("$vehicles vehicles: Flottix $(du -m "$work/export.csv" | cut -f1) MB, sqlite3 $(du -m "$work/shell.csv" | cut -f1) MB")

  # A sheet holds 1,048,576 rows: every refuelling of the large fleet does not fit.
  if ((vehicles == smallFleet)); then
    run xlsx "$bin/bench_flottix" xlsx "$work/export.xlsx"
    fMs=$MS fMb=$MB
    run xlsx "$bin/bench_bare_xlsx" "$db" "$work/bare.xlsx"
    row "Excel export of every refuelling" "$fMs" "$fMb" "bare libxlsxwriter loop" "$MS" "$MB" -
  fi
}

smallFleet=1000
largeFleet=10000
csvSizes=()
largeRows=()
if [[ ${BENCH_LARGE_FLEET:-1} != 0 ]]; then
  measure_fleet "$largeFleet"
  largeRows=("${rows[@]}")
fi
# The first fleet last: the server's figures below are measured on it.
measure_fleet "$smallFleet"

if ((postgresql)); then
  # The SQLite figures to set the server's beside.
  sqliteRows=("${rows[@]}")
  pgdir=$(mktemp -d /tmp/flottix-bench-pg.XXXXXX)
  trap 'scripts/pg-server.sh stop "$pgdir" >/dev/null 2>&1 || true; rm -rf "$pgdir"' EXIT
  echo "Moving the fleet to a PostgreSQL server in $pgdir ..."
  PG_SERVER_SYNC=on PG_SERVER_OPTIONS="-c shared_preload_libraries=pg_stat_statements -c pg_stat_statements.track_planning=on" \
    scripts/pg-server.sh start "$pgdir" >/dev/null
  psql -X -q "host=$pgdir dbname=postgres user=flottix" -c "CREATE DATABASE fleet"
  printf '[Adatbazis]\nMotor=PostgreSQL\nKiszolgalo=%s\nNev=fleet\nFelhasznalo=flottix\n' \
    "$pgdir" > "$bin/Flottix.ini"
  "$bin/bench_flottix" move "$fleet"
  rows=()

  run card "$bin/bench_flottix" card "$work/card.sql"
  row "card of the 10,000-refuelling vehicle" "$MS" "$MB" "server: its statements" "$(figure card-server)" - 2

  run warnings "$bin/bench_flottix" warnings "$work/warnings.sql"
  row "expiry warnings opened (as at start)" "$MS" "$MB" "server: its statements" "$(figure warnings-server)" - -

  run overview "$bin/bench_flottix" overview "$work/overview-pg.sql"
  row "fleet overview read again and shown" "$MS" "$MB" "-" - - -

  run totals "$bin/bench_flottix" totals "$work/totals.sql"
  row "totals tab entered (\"Összesen\")" "$MS" "$MB" "server: its statements" "$(figure totals-server)" - 2

  run rebuild "$bin/bench_flottix" rebuild "$work/rebuild.sql"
  row "whole-fleet totals rebuild (2024)" "$MS" "$MB" "server: its statements" "$(figure rebuild-server)" - -

  run csv "$bin/bench_flottix" csv "$work/export-pg.csv"
  fMs=$MS fMb=$MB
  run none psql -X -q "host=$pgdir dbname=fleet user=flottix" \
    -c "\\copy (SELECT * FROM fogyaszt ORDER BY fogyaszt) TO '$work/psql.csv' WITH (FORMAT csv, HEADER)"
  row "CSV export of every refuelling" "$fMs" "$fMb" "psql \\copy to CSV" "$MS" "$MB" 3
  pgRows=("${rows[@]}")
  rows=("${sqliteRows[@]}")
fi

# side_by_side LEFT RIGHT LEFT_TITLE RIGHT_TITLE FACTOR_TITLE: each figure of the rows
# in the array named LEFT beside the same figure of the array named RIGHT (Flottix's
# time in each), and the factor from the first to the second.
side_by_side() {
  local -n left=$1 right=$2
  local r q name ms qname qms
  printf '%-42s %12s %12s %8s\n' "Figure" "$3" "$4" "$5"
  for r in "${left[@]}"; do
    IFS='|' read -r name ms _ <<<"$r"
    for q in "${right[@]}"; do
      IFS='|' read -r qname qms _ <<<"$q"
      [[ $qname == "$name" ]] || continue
      printf '%-42s %9s ms %9s ms %7sx\n' "$name" "$ms" "$qms" \
        "$(awk -v a="$qms" -v b="$ms" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')"
    done
  done
}

# print_rows ROW...: the table of figures, each beside its reference and goal.
print_rows() {
  local r name ms mb ref refMs refMb goal ratio goalText met
  printf '%-42s %10s %-30s %10s %8s %6s  %-6s %s\n' "Figure" "Flottix" "Reference" "ref." "ratio" "goal" "met" "peak MB Flottix / ref. (goal < 150)"
  for r in "$@"; do
    IFS='|' read -r name ms mb ref refMs refMb goal <<<"$r"
    ratio=$(awk -v a="$ms" -v b="$refMs" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    if [[ $goal == - ]]; then
      goalText="-" met="-"
    else
      goalText="<=${goal}x"
      # A reference below the timer's resolution gives no ratio, and no verdict.
      met=$(awk -v r="$ratio" -v g="$goal" 'BEGIN { print (r == "-") ? "-" : (r <= g) ? "yes" : "NO" }')
    fi
    printf '%-42s %8s ms %-30s %7s ms %7sx %6s  %-6s %4s / %-4s %s\n' "$name" "$ms" "$ref" "$refMs" "$ratio" "$goalText" "$met" \
      "$mb" "$refMb" "$( ((mb < 150)) && echo "" || echo "over 150 MB")"
  done
}

echo
echo "On the fleet of $smallFleet vehicles:"
print_rows "${rows[@]}"
if ((${#largeRows[@]})); then
  echo
  echo "On the fleet of $largeFleet vehicles:"
  print_rows "${largeRows[@]}"
  echo
  echo "Both fleets side by side (Flottix's time; the data grows 10x):"
  side_by_side rows largeRows "$smallFleet" "$largeFleet" growth
fi
if ((postgresql)); then
  echo
  echo "On PostgreSQL (the server's peak memory is not counted):"
  print_rows "${pgRows[@]}"
  echo
  echo "PostgreSQL beside SQLite (Flottix's time on each):"
  side_by_side rows pgRows SQLite PostgreSQL ratio
fi
echo
echo "Fuel-card statement import (a fresh database; best of three):"
statementBest=""
for _ in 1 2 3; do
  out=$("$bin/bench_statement" 10000 500)
  store=$(sed -n 's/^  store as one batch: *\([0-9]*\) ms.*/\1/p' <<<"$out")
  if [[ -z $statementBest ]] || ((store < statementBestStore)); then
    statementBest=$out
    statementBestStore=$store
  fi
done
echo "$statementBest"
echo
echo "Notes:"
for n in "${notes[@]}"; do echo "  $n"; done
echo "  CSV files (Flottix's in Windows-1250, ';', decimal comma):"
for n in "${csvSizes[@]}"; do echo "    $n"; done
echo "  sqlite3 shell times are its own statement timer (.timer on) summed; Flottix's are the step alone in a running"
echo "  program (window shown, event loop idle), its start-up from the process launch. Best of three, except reports and exports."
echo "  The machine may be shared: compare the ratios and growth factors, not the absolute times."
