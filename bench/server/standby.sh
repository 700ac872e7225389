#!/usr/bin/env bash
# Reports served by a streaming hot standby instead of the primary, on the
# demo data of a large plant in a throwaway cluster (scripts/pgcluster.sh):
# CLIENTS loops of `r209 pdf` of the last whole month of company 1, for
# SECONDS, first all against the primary, then all through a host list that
# prefers the standby (target_session_attrs=prefer-standby). For each: the
# reports per second, the median and 95th percentile of a report's time, the
# failed runs, and the processor seconds the primary's and the standby's
# server processes spent (with the standby serving the reports, the
# primary's is about nothing). Then the role step's cost per statement on
# the primary, the standby and the transaction pool (bench_statement_cost).
#
#   bench/server/standby.sh [ORDERS] [CLIENTS] [SECONDS]      (defaults 2000 8 20)
#
# Builds nothing: run `source scripts/setup.sh && r209_build normal` first.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/pgcluster.sh
orders=${1:-2000}
clients=${2:-8}
seconds=${3:-20}
work=$(mktemp -d /tmp/r209-bench.XXXXXX)
trap 'r209_pg_stop; rm -rf "$work"' EXIT
r209_pg_start
chmod 755 "$work"
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen

psql -q "$R209_TEST_PG_URI" -c "CREATE DATABASE r209_bench"
build/bin/r209 db demo "postgresql://postgres@/r209_bench?host=$R209_PG_DIR&port=$R209_PG_PORT" --orders "$orders"
r209_pg_wait_standby
primary="postgresql:///r209_bench?host=$R209_PG_DIR&port=$R209_PG_PORT"
standby_first="postgresql:///r209_bench?host=$R209_PG_DIR,$R209_PG_DIR&port=$R209_PG_STANDBY_PORT,$R209_PG_PORT&target_session_attrs=prefer-standby"
pooled="postgresql:///r209_bench?host=$R209_PG_DIR&port=$R209_PGBOUNCER_TRANSACTION_PORT"
month_from=$(date -d "$(date +%Y-%m-01) -1 month" +%d/%m/%Y)
month_to=$(date -d "$(date +%Y-%m-01) -1 day" +%d/%m/%Y)

# Processor seconds of a server so far: its postmaster and live children,
# and the children that have ended (which their parent collected).
server_cpu() {
    local postmaster
    postmaster=$(head -1 "$1/postmaster.pid")
    local ticks=0 pid
    for pid in $postmaster $(pgrep -P "$postmaster"); do
        # utime stime cutime cstime: fields 14 to 17 after the command's parentheses.
        ticks=$((ticks + $(sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13 + $14 + $15}')))
    done
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", t / hz}'
}

# One client: `r209 pdf` over and over until the phase's end, one line per
# report: "seconds exit-code".
client() {
    local database=$1 end=$2 record=$3 n=$4
    while [ "$(date +%s%N)" -lt "$end" ]; do
        local start status=0
        start=$(date +%s%N)
        build/bin/r209 pdf --db "$database" --saved-logon --company 1 --from "$month_from" --to "$month_to" \
            --out "$work/client-$n.pdf" >/dev/null 2>>"$work/errors.log" || status=$?
        echo "$(( ($(date +%s%N) - start) / 1000000 )) $status" >>"$record"
    done
}

phase() {
    local name=$1 database=$2
    local record="$work/$name.times"
    : >"$record"
    local primary_before standby_before started ended
    primary_before=$(server_cpu "$R209_PG_DATA")
    standby_before=$(server_cpu "$R209_PG_STANDBY_DATA")
    started=$(date +%s%N)
    local end=$((started + seconds * 1000000000))
    local n
    for n in $(seq "$clients"); do
        client "$database" "$end" "$record" "$n" &
    done
    wait
    ended=$(date +%s%N)
    local primary_cpu standby_cpu
    primary_cpu=$(awk -v a="$(server_cpu "$R209_PG_DATA")" -v b="$primary_before" 'BEGIN {printf "%.2f", a - b}')
    standby_cpu=$(awk -v a="$(server_cpu "$R209_PG_STANDBY_DATA")" -v b="$standby_before" 'BEGIN {printf "%.2f", a - b}')
    sort -n "$record" | awk -v wall="$(( (ended - started) / 1000000 ))" -v name="$name" -v clients="$clients" \
        -v pcpu="$primary_cpu" -v scpu="$standby_cpu" '
        { t[NR] = $1; if ($2 != 0) failed++ }
        END {
            p95 = t[int(0.95 * (NR - 1) + 1.5)]; med = t[int((NR + 1) / 2)]
            printf "%s: %d clientes, %d relatórios em %.1f s: %.2f relatórios/s, mediana %d ms, p95 %d ms, %d falhas; " \
                   "processador do primário %s s, da réplica %s s\n", name, clients, NR, wall / 1000, NR / (wall / 1000), med, p95,
                   failed + 0, pcpu, scpu
        }'
}

echo "r209 pdf de $month_from a $month_to, empresa 1, $orders pedidos:"
phase primário "$primary"
phase "réplica (prefer-standby)" "$standby_first"
if [ -s "$work/errors.log" ]; then
    echo "Erros:"
    sort "$work/errors.log" | uniq -c | head
fi
for database in "$primary" "$standby_first" "$pooled"; do
    build/bin/bench_statement_cost --db "$database"
done
