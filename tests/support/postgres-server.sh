#!/usr/bin/env bash
# A private PostgreSQL server for the tests: postgres-server.sh start|stop DIR
#
# start: creates a cluster in a fresh directory under /tmp (short enough for the
# unix socket, reachable by the postgres user), starts it with no TCP listener,
# creates a login role and a database for the tests and writes DIR/env:
#   PGHOST (socket directory), PGPORT, PGUSER, PGPASSWORD, PGDATABASE
# The role's password is generated for this run; DIR/env is readable by its
# owner only. When no PostgreSQL server binaries are installed, start says so
# and writes no env file: the tests then skip (or fail when CI is set).
# stop: shuts the server down and removes it and DIR.
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
dir=$2

# As root, the cluster must belong to the postgres user.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

find_bin() {
  local candidate best=""
  for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/initdb" ] || continue
    if [ -z "$best" ] || [ "$(basename "$(dirname "$candidate")")" -gt "$(basename "$(dirname "$best")")" ] 2>/dev/null; then
      best=$candidate
    fi
  done
  if [ -z "$best" ] && command -v initdb >/dev/null 2>&1; then best=$(dirname "$(command -v initdb)"); fi
  echo "$best"
}

stop_server() {
  [ -f "$dir/cluster" ] || { rm -rf "$dir"; return 0; }
  local cluster bin
  cluster=$(cat "$dir/cluster")
  bin=$(find_bin)
  if [ -n "$bin" ] && [ -f "$cluster/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  case $cluster in /tmp/velmora-pg.*) rm -rf "$cluster" ;; esac
  rm -rf "$dir"
}

start_server() {
  stop_server  # a server left behind by an interrupted run
  mkdir -p "$dir"
  local bin
  bin=$(find_bin)
  if [ -z "$bin" ]; then
    echo "postgres-server: no PostgreSQL server binaries (initdb) found; PostgreSQL tests will be skipped" >&2
    return 0
  fi
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    echo "postgres-server: running as root but there is no postgres user to own the cluster" >&2
    return 1
  fi

  local cluster
  cluster=$(mktemp -d /tmp/velmora-pg.XXXXXX)
  echo "$cluster" >"$dir/cluster"
  chmod 700 "$cluster"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$cluster"

  local superuser=postgres
  [ "$(id -u)" -ne 0 ] && superuser=$(id -un)
  if ! as_owner "$bin/initdb" -D "$cluster/data" -U "$superuser" -A peer -E UTF8 --locale=C.UTF-8 \
       >"$cluster/initdb.log" 2>&1; then
    cat "$cluster/initdb.log" >&2
    echo "postgres-server: initdb failed" >&2
    return 1
  fi
  # The superuser comes in through its own account; everybody else by password.
  as_owner sh -c "printf 'local all %s peer\nlocal all all scram-sha-256\n' '$superuser' >'$cluster/data/pg_hba.conf'"

  local port=5432
  if ! as_owner "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
       -o "-c listen_addresses='' -k '$cluster' -p $port -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
       start >/dev/null; then
    cat "$cluster/server.log" >&2 || true
    echo "postgres-server: the server did not start" >&2
    return 1
  fi

  local password role=velmora_test database=velmora_test
  password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  as_owner "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$cluster" -p $port -U "$superuser" -d postgres >/dev/null <<SQL
CREATE ROLE $role LOGIN CREATEDB PASSWORD '$password';
CREATE DATABASE $database OWNER $role;
SQL

  umask 077
  cat >"$dir/env.tmp" <<ENV
PGHOST=$cluster
PGPORT=$port
PGUSER=$role
PGPASSWORD=$password
PGDATABASE=$database
ENV
  mv "$dir/env.tmp" "$dir/env"
  echo "postgres-server: running on $cluster (port $port)"
}

case $action in
  start) start_server ;;
  stop) stop_server ;;
  *) usage ;;
esac
