#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the plant's tests and benchmarks, in a
# folder of its own: its data, its socket and its log stay there, it listens
# on the loopback address only, on a free port, and it is owned by the
# `postgres` user when run as root (by the current user otherwise).
#
#   scripts/pgcluster.sh run COMMAND...   starts a cluster in a new temporary
#                                         folder, runs COMMAND with
#                                         PLANT_CLUSTER naming that folder,
#                                         then stops it and removes the folder
#                                         whatever COMMAND did
#   scripts/pgcluster.sh start DIR        creates (first time) and starts one
#   scripts/pgcluster.sh stop DIR         stops it
#
# In DIR: `port`, `socket/` (local connections as the superuser `postgres`
# are trusted there), and `pgpass`, the password file of the role `plant`
# that connects through 127.0.0.1 with a password, owner of the database
# `plant`.
set -euo pipefail

script=$(readlink -f "$0")
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ]; then
    echo "pgcluster: PostgreSQL is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

superuser_sql() {
    local dir=$1
    shift
    "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir/socket" -p "$(cat "$dir/port")" \
        -U postgres -d postgres "$@"
}

create_cluster() {
    local dir=$1
    mkdir -p "$dir/data" "$dir/socket"
    chmod 0711 "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$dir/data" "$dir/socket"
    fi
    as_owner "$bindir/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=trust --auth-host=scram-sha-256 > "$dir/initdb.log"
    cat >> "$dir/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$dir/socket'
fsync = off
EOF
}

start_on_free_port() {
    local dir=$1 port attempt
    for attempt in $(seq 1 20); do
        port=$((20000 + RANDOM % 40000))
        if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/data/server.log" -w -s \
                -o "-p $port" start; then
            echo "$port" > "$dir/port"
            return 0
        fi
    done
    echo "pgcluster: the server did not start; see $dir/data/server.log" >&2
    return 1
}

create_plant_role() {
    local dir=$1 password
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    superuser_sql "$dir" -c "CREATE ROLE plant LOGIN PASSWORD '$password'" \
        -c "CREATE DATABASE plant OWNER plant"
    (umask 077 && echo "127.0.0.1:$(cat "$dir/port"):*:plant:$password" > "$dir/pgpass")
}

start() {
    local dir=$1
    if [ ! -d "$dir/data" ]; then
        create_cluster "$dir"
        start_on_free_port "$dir"
        create_plant_role "$dir"
    else
        as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/data/server.log" -w -s \
            -o "-p $(cat "$dir/port")" start
    fi
}

stop() {
    local dir=$1
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w -s stop
    fi
}

run() {
    local status
    # The postgres user must reach the folder: as root it is made in /tmp,
    # whatever TMPDIR says. PLANT_CLUSTER_BASE names another (a benchmark's
    # large cluster belongs on disk), which the postgres user must reach.
    local base=${TMPDIR:-/tmp}
    if [ "$(id -u)" -eq 0 ]; then
        base=/tmp
    fi
    base=${PLANT_CLUSTER_BASE:-$base}
    cluster_dir=$(mktemp -d "$base/rimscan-pg.XXXXXX")
    trap 'stop "$cluster_dir" || true; rm -rf "$cluster_dir"' EXIT
    trap 'exit 130' INT TERM
    start "$cluster_dir"
    # Should this script be killed outright (a test's time-out), no trap
    # runs: a watcher outside its process tree stops the cluster then.
    setsid -f bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; "$2" stop "$3"; rm -rf "$3"' \
        watcher $$ "$script" "$cluster_dir" > /dev/null 2>&1 < /dev/null
    set +e
    PLANT_CLUSTER=$cluster_dir PLANT_CLUSTER_SCRIPT=$script "$@"
    status=$?
    set -e
    return $status
}

case "${1:-}" in
    start) start "$2" ;;
    stop) stop "$2" ;;
    run) shift; run "$@" ;;
    *) echo "usage: $0 run COMMAND... | start DIR | stop DIR" >&2; exit 2 ;;
esac
