#!/usr/bin/env bash
# The report on a PostgreSQL server against the embedded folder, on the same
# demo data of a large plant, in a throwaway cluster:
#   1. the year report of company 1 as a PDF (`r209 pdf`), on the server and
#      on the folder, RUNS runs taken in turns: medians and their ratio;
#   2. a load run of CLIENTS sessions running the report query for SECONDS,
#      on the server and on the folder.
#
#   bench/server/run.sh [ORDERS] [CLIENTS] [SECONDS]      (defaults 2000 16 30; RUNS=3)
#
# 2000 orders make about 13,000 report rows and 1,250 pages for the year.
# Processor times are those of the r209 process only: on the server side the
# query's work is done by the server's own processes, so compare wall times.
# Builds nothing: run `source scripts/setup.sh && r209_build normal` first.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/pgcluster.sh
source bench/timing.sh
orders=${1:-2000}
clients=${2:-16}
seconds=${3:-30}
runs=${RUNS:-3}
work=$(mktemp -d /tmp/r209-bench.XXXXXX)
trap 'r209_pg_stop; rm -rf "$work"' EXIT
r209_pg_start
chmod 755 "$work"
# One settings file: `r209 db demo` keeps the logon of each database.
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen

psql -q "$R209_TEST_PG_URI" -c "CREATE DATABASE r209_bench"
build/bin/r209 db demo "$work/demo" --orders "$orders"
build/bin/r209 db demo "postgresql://postgres@/r209_bench?host=$R209_PG_DIR&port=$R209_PG_PORT" --orders "$orders"
# The same server database as a client names it: no superuser in the URI.
server="postgresql:///r209_bench?host=$R209_PG_DIR&port=$R209_PG_PORT"

# The demo spans the current month and the twelve before it: the report of
# the whole history is the plant's longest one.
from=$(date -d "$(date +%Y-%m-01) -12 months" +%d/%m/%Y)
to=$(date +%d/%m/%Y)
database_of() { if [ "$1" = server ]; then echo "$server"; else echo "$work/demo"; fi; }
for side in folder server; do
    build/bin/r209 rows --db "$(database_of $side)" --saved-logon --company 1 --from "$from" --to "$to" >"$work/rows-$side.csv"
    echo "$side: $(($(wc -l <"$work/rows-$side.csv") - 1)) linhas do relatório"
done
if cmp -s "$work/rows-folder.csv" "$work/rows-server.csv"; then
    echo "As linhas do servidor e da pasta são iguais."
else
    echo "As linhas do servidor e da pasta DIFEREM."
fi
for ((run = 1; run <= runs; run++)); do
    for side in folder server; do
        r209_timed "$work/pdf-$side.times" build/bin/r209 pdf --db "$(database_of $side)" --saved-logon \
            --company 1 --from "$from" --to "$to" --out "$work/$side.pdf"
    done
done
for side in folder server; do
    echo "pdf $side: $(r209_median "$work/pdf-$side.times" 1) s (processador do r209 $(r209_median "$work/pdf-$side.times" 2) s)," \
        "$(pdfinfo "$work/$side.pdf" | awk '/^Pages:/ {print $2}') páginas; rodadas (s, processador):" \
        "$(tr '\n' ';' <"$work/pdf-$side.times")"
done
echo "pdf servidor/pasta: $(r209_ratio "$(r209_median "$work/pdf-server.times" 1)" "$(r209_median "$work/pdf-folder.times" 1)")" \
    "(mediana de $runs rodadas alternadas)"

# The load run: the report query of the last whole month, over and over.
month_from=$(date -d "$(date +%Y-%m-01) -1 month" +%d/%m/%Y)
month_to=$(date -d "$(date +%Y-%m-01) -1 day" +%d/%m/%Y)
for side in server folder; do
    echo "Carga ($side), $clients clientes por $seconds s, de $month_from a $month_to:"
    build/bin/bench_load --db "$(database_of $side)" --clients "$clients" --seconds "$seconds" \
        --company 1 --from "$month_from" --to "$month_to" || true
done
