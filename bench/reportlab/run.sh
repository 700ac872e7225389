#!/usr/bin/env bash
# `r209 pdf` against a Python ReportLab program that draws the same pages
# (r209_reportlab.py, fed the same rows through `r209 rows`), on the demo
# data of a large plant: the report of the year of company 1, which holds
# the whole demo. For each size, one untimed run of each checks that both
# PDFs have the same pages (page count and the text of every page); then
# RUNS timed runs, taken in turns, give the medians and the ratio.
#
#   bench/reportlab/run.sh [ORDERS...]      (default: 2000 6000; RUNS=3)
#
# `r209 pdf` is timed whole: start-up, logon, report query, layout and PDF.
# The ReportLab program is timed whole too, reading the rows from a CSV file
# (no query). Builds nothing: run `source scripts/setup.sh && r209_build normal`
# first. Needs Debian's python3-reportlab, a bench-only package: installed
# here when missing and run as root, else the script says how.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/timing.sh
python=/usr/bin/python3
if ! "$python" -c 'import reportlab' 2>/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Falta o ReportLab do Debian: sudo apt-get install python3-reportlab" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq python3-reportlab >/dev/null
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2000 6000)
runs=${RUNS:-3}
tool=$PWD/build/bin/r209
program=$PWD/bench/reportlab/r209_reportlab.py
work=$(mktemp -d /tmp/r209-reportlab.XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen

# The demo's whole history: the current month and the twelve before it.
from=$(date -d "$(date +%Y-%m-01) -12 months" +%d/%m/%Y)
to=$(date +%d/%m/%Y)
for orders in "${sizes[@]}"; do
    demo=$work/demo-$orders
    "$tool" db demo "$demo" --orders "$orders" | head -1
    report=(--db "$demo" --saved-logon --company 1 --from "$from" --to "$to")
    "$tool" rows "${report[@]}" >"$work/rows.csv"
    "$tool" pdf "${report[@]}" --out "$work/r209.pdf" >/dev/null
    # The logo and the company caption as the report printed them.
    pdfimages -png -f 1 -l 1 "$work/r209.pdf" "$work/logo"
    company=$(pdftotext -f 1 -l 1 "$work/r209.pdf" - | sed -n 's/^Empresa: //p' | head -1)
    drawing=("$program" "$work/rows.csv" "$work/reportlab.pdf" --company "$company" --period "$from à $to"
             --logo "$work/logo-000.png")
    "$python" "${drawing[@]}" >/dev/null
    ours=$(pdfinfo "$work/r209.pdf" | awk '/^Pages:/ {print $2}')
    theirs=$(pdfinfo "$work/reportlab.pdf" | awk '/^Pages:/ {print $2}')
    same="iguais"
    "$python" bench/reportlab/same_pages.py "$work/r209.pdf" "$work/reportlab.pdf" || same="DIFERENTES"
    echo "$(($(wc -l <"$work/rows.csv") - 1)) linhas; páginas: r209 pdf $ours, ReportLab $theirs; textos das páginas $same"
    rm -f "$work/r209.times" "$work/reportlab.times"
    for ((run = 1; run <= runs; run++)); do
        r209_timed "$work/r209.times" "$tool" pdf "${report[@]}" --out "$work/r209.pdf"
        r209_timed "$work/reportlab.times" "$python" "${drawing[@]}"
    done
    ours_wall=$(r209_median "$work/r209.times" 1)
    ours_cpu=$(r209_median "$work/r209.times" 2)
    theirs_wall=$(r209_median "$work/reportlab.times" 1)
    theirs_cpu=$(r209_median "$work/reportlab.times" 2)
    echo "  r209 pdf: $ours_wall s (processador $ours_cpu s); ReportLab: $theirs_wall s (processador $theirs_cpu s);" \
        "razão $(r209_ratio "$ours_wall" "$theirs_wall") (processador $(r209_ratio "$ours_cpu" "$theirs_cpu")), mediana de $runs"
done
