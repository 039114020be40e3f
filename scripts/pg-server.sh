#!/usr/bin/env bash
# A private PostgreSQL server for the tests, in a folder of its own, reachable only
# through a Unix socket in that folder (no TCP port), trusting the local user
# "flottix".
#   scripts/pg-server.sh start DIR   creates the cluster in DIR (when new), starts it
#                                    and prints the FLOTTIX_TEST_PG value for it
#   scripts/pg-server.sh stop DIR    stops it (the folder stays for the caller to remove)
# Run as root, the server runs as the postgres user, which gets DIR.
# The server runs without disk syncs unless PG_SERVER_SYNC=on; PG_SERVER_OPTIONS adds
# server settings ("-c name=value ...").
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
(($# == 2)) || usage
action=$1
dir=$(realpath -m "$2")

bindir=${PG_BINDIR:-}
if [[ -z "$bindir" ]]; then
  for candidate in /usr/lib/postgresql/*/bin; do
    [[ -x "$candidate/initdb" ]] && bindir=$candidate
  done
fi
[[ -n "$bindir" && -x "$bindir/pg_ctl" ]] || { echo "PostgreSQL server programs not found (postgresql-15)" >&2; exit 1; }

as_owner=()
if [[ $(id -u) -eq 0 ]]; then
  as_owner=(runuser -u postgres --)
fi

case "$action" in
start)
  mkdir -p "$dir"
  ((${#as_owner[@]})) && chown postgres: "$dir"
  if [[ ! -f "$dir/data/PG_VERSION" ]]; then
    "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -A trust -U flottix -E UTF8 \
      --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
  fi
  # A throw-away server: no disk syncs, unless asked for.
  options="-k $dir -c listen_addresses=''"
  if [[ ${PG_SERVER_SYNC:-off} != on ]]; then
    options+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  fi
  options+=" ${PG_SERVER_OPTIONS:-}"
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o "$options" \
    start >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
  echo "host=$dir dbname=postgres user=flottix"
  ;;
stop)
  if [[ -f "$dir/data/postmaster.pid" ]]; then
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  fi
  ;;
*)
  usage
  ;;
esac
