# Sourced by ./test (and by hand): a throwaway PostgreSQL 15 cluster for the
# server tests and benchmarks. Data and sockets live in a temporary folder
# owned by the postgres user; every server listens only on a Unix socket in
# that folder, each on a free port:
#
#   the primary             R209_TEST_PG_URI, R209_PG_PORT, R209_PG_DATA
#   a streaming hot standby R209_TEST_PG_STANDBY_URI, R209_PG_STANDBY_PORT,
#                           R209_PG_STANDBY_DATA
#   PgBouncer, session pool R209_TEST_PGBOUNCER_SESSION_URI,
#                           R209_PGBOUNCER_SESSION_PORT
#   PgBouncer, transaction  R209_TEST_PGBOUNCER_TRANSACTION_URI,
#   pool                    R209_PGBOUNCER_TRANSACTION_PORT
#
# R209_PG_DIR is the folder (the socket directory of them all). The URIs are
# those of the superuser postgres, trusted on the socket (by PgBouncer too),
# with the database postgres; a test swaps in its own database and login.
#
#   source scripts/pgcluster.sh
#   r209_pg_start || exit 1
#   ... tests ...
#   r209_pg_stop
#
# Both servers keep their settings (port, socket folder) in their data
# folders, so a test may stop and start either one itself, as postgres:
#   runuser -u postgres -- /usr/lib/postgresql/15/bin/pg_ctl -D "$R209_PG_DATA" -m immediate -w stop
#   runuser -u postgres -- /usr/lib/postgresql/15/bin/pg_ctl -D "$R209_PG_DATA" -l "$R209_PG_DIR/server.log" -w start
# (the standby's log is "$R209_PG_DIR/standby.log").

r209_pg_bin=/usr/lib/postgresql/15/bin
r209_pg_pgbouncer=/usr/sbin/pgbouncer

# Runs a command as the postgres user (initdb, the server and PgBouncer
# refuse root).
r209_pg_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

# r209_pg_free_port [TAKEN...]
# A port no one listens on, neither on TCP nor with a socket in /tmp or in
# the cluster's folder, and none of TAKEN (ports picked but not yet in use).
r209_pg_free_port() {
    local port taken
    for port in $(seq 25432 25631); do
        for taken in "$@"; do
            [ "$port" = "$taken" ] && continue 2
        done
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null \
            && [ ! -e "/tmp/.s.PGSQL.$port" ] && [ ! -e "$R209_PG_DIR/.s.PGSQL.$port" ]; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

# r209_pg_server_start DATA LOG
# Starts the server of a data folder, waiting until it takes connections;
# on failure prints its log.
r209_pg_server_start() {
    if ! r209_pg_as_owner "$r209_pg_bin/pg_ctl" -D "$1" -l "$2" -w -t 30 start >/dev/null; then
        cat "$2" >&2
        return 1
    fi
}

# r209_pg_pgbouncer_start NAME PORT MODE [SETTINGS...]
# Starts a PgBouncer of the cluster, pgbouncer-NAME.ini (.log, .pid) in the
# folder, in front of the primary, with pool mode MODE and extra lines
# SETTINGS.
r209_pg_pgbouncer_start() {
    local name=$1 port=$2 mode=$3
    shift 3
    local ini="$R209_PG_DIR/pgbouncer-$name.ini"
    local log="$R209_PG_DIR/pgbouncer-$name.log"
    # Any database name goes to the primary. Logins are the server's own
    # roles: PgBouncer reads a role's SCRAM verifier from pg_shadow as
    # postgres, checks the client's password against it, and logs in to the
    # server with the same SCRAM proof (no password of its own). postgres
    # itself has no password, so it is trusted on the socket as on the server;
    # it is listed in auth_file so that PgBouncer knows it without a query.
    # postgres alone may use the admin console (database pgbouncer): there
    # PgBouncer 1.18 has no server to run auth_query on, so a login that is
    # not in auth_file waits for ever.
    {
        echo "[databases]"
        echo "* = host=$R209_PG_DIR port=$R209_PG_PORT"
        echo
        echo "[pgbouncer]"
        echo "listen_addr ="
        echo "listen_port = $port"
        echo "unix_socket_dir = $R209_PG_DIR"
        echo "pidfile = $R209_PG_DIR/pgbouncer-$name.pid"
        echo "logfile = $log"
        echo "auth_type = hba"
        echo "auth_hba_file = $R209_PG_DIR/pgbouncer_hba.conf"
        echo "auth_file = $R209_PG_DIR/pgbouncer_users.txt"
        echo "auth_user = postgres"
        echo "auth_query = SELECT usename, passwd FROM pg_shadow WHERE usename = \$1"
        echo "admin_users = postgres"
        echo "pool_mode = $mode"
        echo "max_client_conn = 200"
        # Server connections left idle, such as those of the databases the
        # tests made and dropped, close soon and never use up the server's
        # max_connections.
        echo "server_idle_timeout = 10"
        printf '%s\n' "$@"
    } >"$ini"
    # What goes wrong before it forks (a bad setting) is on its stderr, and
    # in its log file too once it has read where that is.
    local out
    if ! out=$(r209_pg_as_owner "$r209_pg_pgbouncer" -d "$ini" 2>&1); then
        if [ -s "$log" ]; then cat "$log" >&2; else echo "$out" >&2; fi
        return 1
    fi
    # Started in the background, PgBouncer is ready once its socket is there;
    # a FATAL line in its log means it gave up (it cannot listen, say).
    local _
    for _ in $(seq 50); do
        [ -S "$R209_PG_DIR/.s.PGSQL.$port" ] && return 0
        grep -q ' FATAL ' "$log" 2>/dev/null && break
        sleep 0.1
    done
    echo "O PgBouncer ($mode) não abriu a porta $port." >&2
    [ ! -f "$log" ] || cat "$log" >&2
    return 1
}

# r209_pg_pgbouncer_stop NAME
r209_pg_pgbouncer_stop() {
    local pidfile="$R209_PG_DIR/pgbouncer-$1.pid" pid
    [ -f "$pidfile" ] || return 0
    pid=$(cat "$pidfile" 2>/dev/null) || return 0
    # Only a pid that is still a PgBouncer's: the process may have ended and
    # its number gone to another.
    [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = pgbouncer ] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    # Gone, or ended and waiting to be reaped (a zombie: PgBouncer runs in the
    # background, a child of init, which may take its time).
    local state _
    for _ in $(seq 50); do
        state=$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null) || return 0
        [ "$state" = Z ] && return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

r209_pg_start() {
    if [ ! -x "$r209_pg_bin/initdb" ]; then
        echo "PostgreSQL 15 não encontrado em $r209_pg_bin (pacote postgresql-15)." >&2
        return 1
    fi
    if [ ! -x "$r209_pg_pgbouncer" ]; then
        echo "PgBouncer não encontrado em $r209_pg_pgbouncer (pacote pgbouncer)." >&2
        return 1
    fi
    R209_PG_DIR=$(mktemp -d /tmp/r209-pg.XXXXXX) || return 1
    export R209_PG_DIR
    chmod 755 "$R209_PG_DIR"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$R209_PG_DIR"
    if ! r209_pg_start_parts; then
        r209_pg_stop
        return 1
    fi
    echo "PostgreSQL 15 de teste em $R209_PG_DIR: primário na porta $R209_PG_PORT," \
        "réplica na $R209_PG_STANDBY_PORT, PgBouncer na $R209_PGBOUNCER_SESSION_PORT (session)" \
        "e na $R209_PGBOUNCER_TRANSACTION_PORT (transaction)."
}

# The parts of r209_pg_start, in order; the first that fails stops the rest
# (r209_pg_start then stops those already running).
r209_pg_start_parts() {
    local port standby_port session_port transaction_port
    if ! { port=$(r209_pg_free_port) \
            && standby_port=$(r209_pg_free_port "$port") \
            && session_port=$(r209_pg_free_port "$port" "$standby_port") \
            && transaction_port=$(r209_pg_free_port "$port" "$standby_port" "$session_port"); }; then
        echo "Nenhuma porta livre para o PostgreSQL." >&2
        return 1
    fi

    R209_PG_DATA="$R209_PG_DIR/data"
    if ! r209_pg_as_owner "$r209_pg_bin/initdb" -D "$R209_PG_DATA" -U postgres -A trust \
            --encoding=UTF8 --locale=C.UTF-8 >"$R209_PG_DIR/initdb.log" 2>&1; then
        cat "$R209_PG_DIR/initdb.log" >&2
        return 1
    fi
    # Password logins use SCRAM on the socket, as on a real server; the
    # superuser of the throwaway cluster alone is trusted, also for the
    # standby's replication connection.
    cat >"$R209_PG_DATA/pg_hba.conf" <<HBA
local all postgres trust
local replication postgres trust
local all all scram-sha-256
HBA
    # The settings live in postgresql.conf, not on pg_ctl's command line, so
    # that a plain pg_ctl start (by a test) brings a server back as it was;
    # the standby's copy of the file gets its own port below. The standby
    # retries a lost primary every 200 ms rather than every 5 s, so it follows
    # a primary a test restarted at once.
    cat >>"$R209_PG_DATA/postgresql.conf" <<CONF

# r209: throwaway cluster of scripts/pgcluster.sh
port = $port
unix_socket_directories = '$R209_PG_DIR'
listen_addresses = ''
max_connections = 200
fsync = off
max_wal_senders = 10
hot_standby = on
wal_retrieve_retry_interval = 200ms
CONF
    r209_pg_server_start "$R209_PG_DATA" "$R209_PG_DIR/server.log" || return 1
    R209_PG_PORT=$port
    export R209_PG_DATA R209_PG_PORT
    export R209_TEST_PG_URI="postgresql://postgres@/postgres?host=$R209_PG_DIR&port=$port"

    # The standby is a base backup of the primary (-R: it follows the
    # primary's WAL stream). Its replication slot keeps on the primary the WAL
    # it has not yet received, even while a test holds the standby stopped.
    R209_PG_STANDBY_DATA="$R209_PG_DIR/standby"
    if ! r209_pg_as_owner "$r209_pg_bin/pg_basebackup" -D "$R209_PG_STANDBY_DATA" -R -X stream \
            -c fast -C -S r209_standby -d "host=$R209_PG_DIR port=$port user=postgres" \
            >"$R209_PG_DIR/basebackup.log" 2>&1; then
        cat "$R209_PG_DIR/basebackup.log" >&2
        return 1
    fi
    echo "port = $standby_port" >>"$R209_PG_STANDBY_DATA/postgresql.conf"
    r209_pg_server_start "$R209_PG_STANDBY_DATA" "$R209_PG_DIR/standby.log" || return 1
    R209_PG_STANDBY_PORT=$standby_port
    export R209_PG_STANDBY_DATA R209_PG_STANDBY_PORT
    export R209_TEST_PG_STANDBY_URI="postgresql://postgres@/postgres?host=$R209_PG_DIR&port=$standby_port"

    cat >"$R209_PG_DIR/pgbouncer_hba.conf" <<HBA
local all postgres trust
local all all scram-sha-256
HBA
    echo '"postgres" ""' >"$R209_PG_DIR/pgbouncer_users.txt"
    # The session pool hands each client a server connection of its own until
    # it leaves (then DISCARD ALL); the transaction pool is small, so that
    # clients take turns on the same few server connections.
    r209_pg_pgbouncer_start session "$session_port" session "default_pool_size = 40" || return 1
    R209_PGBOUNCER_SESSION_PORT=$session_port
    export R209_PGBOUNCER_SESSION_PORT
    export R209_TEST_PGBOUNCER_SESSION_URI="postgresql://postgres@/postgres?host=$R209_PG_DIR&port=$session_port"
    r209_pg_pgbouncer_start transaction "$transaction_port" transaction "default_pool_size = 4" || return 1
    R209_PGBOUNCER_TRANSACTION_PORT=$transaction_port
    export R209_PGBOUNCER_TRANSACTION_PORT
    export R209_TEST_PGBOUNCER_TRANSACTION_URI="postgresql://postgres@/postgres?host=$R209_PG_DIR&port=$transaction_port"
}

# Waits until the standby has replayed all the WAL the primary had written
# when called, so that what was done on the primary before can be read on the
# standby. Gives up after about 30 s.
r209_pg_wait_standby() {
    local target deadline=$((SECONDS + 30))
    if ! target=$("$r209_pg_bin/psql" -XAtq "$R209_TEST_PG_URI" -c "SELECT pg_current_wal_lsn()"); then
        echo "Não foi possível ler a posição do WAL no primário." >&2
        return 1
    fi
    # A standby that is down or restarting fails the query: it counts as
    # not there yet.
    while [ "$SECONDS" -lt "$deadline" ]; do
        [ "$("$r209_pg_bin/psql" -XAtq "$R209_TEST_PG_STANDBY_URI" \
            -c "SELECT pg_last_wal_replay_lsn() >= '$target'" 2>/dev/null)" = t ] && return 0
        sleep 0.1
    done
    echo "A réplica não alcançou o primário (WAL $target) em 30 s." >&2
    return 1
}

# Stops whatever of the cluster is running (any part may never have
# started) and removes the folder.
r209_pg_stop() {
    [ -n "${R209_PG_DIR:-}" ] || return 0
    r209_pg_pgbouncer_stop transaction
    r209_pg_pgbouncer_stop session
    local data
    # The standby first: with the primary gone it would keep retrying.
    for data in "$R209_PG_DIR/standby" "$R209_PG_DIR/data"; do
        if [ -f "$data/postmaster.pid" ]; then
            r209_pg_as_owner "$r209_pg_bin/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
        fi
    done
    rm -rf "$R209_PG_DIR"
    unset R209_PG_DIR R209_PG_PORT R209_PG_DATA R209_TEST_PG_URI \
        R209_PG_STANDBY_PORT R209_PG_STANDBY_DATA R209_TEST_PG_STANDBY_URI \
        R209_PGBOUNCER_SESSION_PORT R209_TEST_PGBOUNCER_SESSION_URI \
        R209_PGBOUNCER_TRANSACTION_PORT R209_TEST_PGBOUNCER_TRANSACTION_URI
}
