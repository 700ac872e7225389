#!/usr/bin/env bash
# The report on a PostgreSQL server against the embedded folder, on the same
# demo data of a large plant, in a throwaway cluster:
#   1. the year report as a PDF (`r209 pdf`), on the server and on the folder;
#   2. a load run of CLIENTS sessions running the report query for SECONDS.
#
#   bench/server/run.sh [ORDERS] [CLIENTS] [SECONDS]      (defaults 6000 16 30)
#
# Builds nothing: run `source scripts/setup.sh && r209_build build` first.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/pgcluster.sh
orders=${1:-6000}
clients=${2:-16}
seconds=${3:-30}
work=$(mktemp -d /tmp/r209-bench.XXXXXX)
trap 'r209_pg_stop; rm -rf "$work"' EXIT
r209_pg_start
chmod 755 "$work"

server="postgresql:///r209_bench?host=$R209_PG_DIR&port=$R209_PG_PORT"
psql -q "$R209_TEST_PG_URI" -c "CREATE DATABASE r209_bench"
# Each database keeps its demo logon in a settings file of its own.
XDG_CONFIG_HOME=$work/config-folder build/bin/r209 db demo "$work/demo" --orders "$orders"
XDG_CONFIG_HOME=$work/config-server build/bin/r209 db demo \
    "postgresql://postgres@/r209_bench?host=$R209_PG_DIR&port=$R209_PG_PORT" --orders "$orders"

# The demo spans the current and the two previous months: the report of all
# of them is the plant's longest one.
from=$(date -d "$(date +%Y-%m-01) -2 months" +%d/%m/%Y)
to=$(date +%d/%m/%Y)
for side in folder server; do
    db=$work/demo
    [ "$side" = server ] && db=$server
    XDG_CONFIG_HOME=$work/config-$side QT_QPA_PLATFORM=offscreen build/bin/r209 rows --db "$db" --saved-logon \
        --company 1 --from "$from" --to "$to" >"$work/rows-$side.csv"
    echo "$side: $(($(wc -l <"$work/rows-$side.csv") - 1)) linhas do relatório"
done
cmp -s "$work/rows-folder.csv" "$work/rows-server.csv" && echo "As linhas do servidor e da pasta são iguais."
for run in 1 2 3; do
    for side in folder server; do
        db=$work/demo
        [ "$side" = server ] && db=$server
        start=$(date +%s.%N)
        XDG_CONFIG_HOME=$work/config-$side QT_QPA_PLATFORM=offscreen build/bin/r209 pdf --db "$db" --saved-logon \
            --company 1 --from "$from" --to "$to" --out "$work/$side.pdf" >/dev/null
        end=$(date +%s.%N)
        pages=$(pdfinfo "$work/$side.pdf" | awk '/^Pages:/ {print $2}')
        printf 'pdf %s, rodada %d: %.2f s, %s páginas\n' "$side" "$run" "$(echo "$end - $start" | bc)" "$pages"
    done
done

echo "Carga no servidor:"
XDG_CONFIG_HOME=$work/config-server build/bin/bench_load --db "$server" --clients "$clients" --seconds "$seconds" \
    --company 1 --from "$(date -d "$(date +%Y-%m-01) -1 month" +%d/%m/%Y)" --to "$(date -d "$(date +%Y-%m-01) -1 day" +%d/%m/%Y)"
echo "Carga na pasta:"
XDG_CONFIG_HOME=$work/config-folder build/bin/bench_load --db "$work/demo" --clients "$clients" --seconds "$seconds" \
    --company 1 --from "$(date -d "$(date +%Y-%m-01) -1 month" +%d/%m/%Y)" --to "$(date -d "$(date +%Y-%m-01) -1 day" +%d/%m/%Y)"
