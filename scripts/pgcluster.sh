# Sourced by ./test (and by hand): a throwaway PostgreSQL 15 cluster for the
# server tests and benchmarks. Data and socket live in a temporary folder
# owned by the postgres user; the server listens only on that socket, on a
# free port. r209_pg_start exports R209_TEST_PG_URI, the libpq URI of the
# cluster's superuser, which the tests read.
#
#   source scripts/pgcluster.sh
#   r209_pg_start || exit 1
#   ... tests ...
#   r209_pg_stop

r209_pg_bin=/usr/lib/postgresql/15/bin

# Runs a command as the postgres user (initdb and the server refuse root).
r209_pg_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

r209_pg_free_port() {
    local port
    for port in $(seq 25432 25631); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null \
            && [ ! -e "/tmp/.s.PGSQL.$port" ] && [ ! -e "$R209_PG_DIR/.s.PGSQL.$port" ]; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

r209_pg_start() {
    if [ ! -x "$r209_pg_bin/initdb" ]; then
        echo "PostgreSQL 15 não encontrado em $r209_pg_bin (pacote postgresql-15)." >&2
        return 1
    fi
    R209_PG_DIR=$(mktemp -d /tmp/r209-pg.XXXXXX) || return 1
    chmod 755 "$R209_PG_DIR"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$R209_PG_DIR"
    local port
    port=$(r209_pg_free_port) || { echo "Nenhuma porta livre para o PostgreSQL." >&2; return 1; }
    if ! r209_pg_as_owner "$r209_pg_bin/initdb" -D "$R209_PG_DIR/data" -U postgres -A trust \
            --encoding=UTF8 --locale=C.UTF-8 >"$R209_PG_DIR/initdb.log" 2>&1; then
        cat "$R209_PG_DIR/initdb.log" >&2
        return 1
    fi
    # Password logins use SCRAM on the socket, as on a real server; the
    # superuser of the throwaway cluster alone is trusted.
    cat >"$R209_PG_DIR/data/pg_hba.conf" <<HBA
local all postgres trust
local all all scram-sha-256
HBA
    if ! r209_pg_as_owner "$r209_pg_bin/pg_ctl" -D "$R209_PG_DIR/data" -l "$R209_PG_DIR/server.log" -w -t 30 \
            -o "-p $port -k $R209_PG_DIR -c listen_addresses='' -c max_connections=200 -c fsync=off" start >/dev/null; then
        cat "$R209_PG_DIR/server.log" >&2
        return 1
    fi
    R209_PG_PORT=$port
    export R209_PG_DIR R209_PG_PORT
    export R209_TEST_PG_URI="postgresql://postgres@/postgres?host=$R209_PG_DIR&port=$port"
    echo "PostgreSQL 15 de teste em $R209_PG_DIR, porta $port."
}

r209_pg_stop() {
    [ -n "${R209_PG_DIR:-}" ] || return 0
    if [ -d "$R209_PG_DIR/data" ]; then
        r209_pg_as_owner "$r209_pg_bin/pg_ctl" -D "$R209_PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$R209_PG_DIR"
    unset R209_PG_DIR R209_PG_PORT R209_TEST_PG_URI
}
