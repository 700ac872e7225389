# Sourced by ./test: builds the libFuzzer targets with clang into build-fuzz/
# and runs each for a short while on its seeds and its growing corpus.

# r209_run_fuzzers [SECONDS]  (20 s per target unless told)
r209_run_fuzzers() {
    local seconds=${1:-20}
    if [ ! -f build-fuzz/build.ninja ]; then
        cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DR209_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    fi
    # target, seed folder, corpus folder
    local fuzzers=(
        "connection_text_fuzzer tests/fuzz/seeds build-fuzz/corpus"
        "number_text_fuzzer tests/fuzz/seeds-numbertext build-fuzz/corpus-numbertext"
        "search_text_fuzzer tests/fuzz/seeds-searchtext build-fuzz/corpus-searchtext"
    )
    local entry target seeds corpus
    for entry in "${fuzzers[@]}"; do
        read -r target seeds corpus <<<"$entry"
        cmake --build build-fuzz --target "$target"
        mkdir -p "$corpus"
        "build-fuzz/bin/$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 "$corpus" "$seeds"
        echo "Fuzzer $target: $seconds s sem falhas."
    done
}
