# Sourced by ./test: builds every libFuzzer target (tests/fuzz) with clang
# (the preset `fuzz`, build-fuzz/) and runs each for a while on its seeds.

# r209_fuzz SECONDS
r209_fuzz() {
    local seconds=$1
    r209_build fuzz
    local dir=$r209_build_dir
    local fuzzer topic
    for fuzzer in "$dir"/bin/*_fuzzer; do
        topic=$(basename "$fuzzer" _fuzzer)
        mkdir -p "$dir/corpus/$topic"
        "$fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
            "$dir/corpus/$topic" "tests/fuzz/seeds/$topic"
        echo "Fuzzer $topic: $seconds s sem falhas."
    done
}
