# Sourced by ./test: builds every libFuzzer target (tests/fuzz) with clang
# into its own folder and runs each for a while on its seeds.

# r209_fuzz DIR SECONDS
r209_fuzz() {
    local dir=$1 seconds=$2
    r209_configure "$dir" -DR209_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
    cmake --build "$dir" --target r209_fuzzers -- -j"$(nproc)"
    local fuzzer topic
    for fuzzer in "$dir"/bin/*_fuzzer; do
        topic=$(basename "$fuzzer" _fuzzer)
        mkdir -p "$dir/corpus/$topic"
        "$fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
            "$dir/corpus/$topic" "tests/fuzz/seeds/$topic"
        echo "Fuzzer $topic: $seconds s sem falhas."
    done
}
