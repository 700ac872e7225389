# Sourced by the bench scripts: times of whole commands, and their medians.
# On this shared machine wall times vary from run to run: the scripts take
# runs in turns, report medians, and give processor times beside them.

# r209_timed RECORD COMMAND...: runs COMMAND (output to RECORD.log) and
# appends one line "WALL CPU" in seconds to RECORD; CPU is user plus system
# time of the command and its children. Fails, showing the log, when the
# command fails.
r209_timed() {
    local record=$1
    shift
    local TIMEFORMAT='%R %U %S'
    local times
    if ! times=$({ time "$@" >"$record.log" 2>&1; } 2>&1); then
        cat "$record.log" >&2
        return 1
    fi
    awk '{printf "%.3f %.3f\n", $1, $2 + $3}' <<<"$times" >>"$record"
}

# r209_median RECORD COLUMN: the median of one column (1 wall, 2 CPU).
r209_median() {
    sort -n -k"$2,$2" "$1" | awk -v c="$2" '{v[NR] = $c}
        END {printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# r209_ratio A B: A / B with two decimals.
r209_ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'
}
