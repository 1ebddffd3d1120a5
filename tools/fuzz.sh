#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over its seed corpus
# and its regression inputs; fails when any target finds a crash or a broken property.
# Usage: tools/fuzz.sh [seconds per target, default 15]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_FUZZ_BUILD_DIR:-$top/build-fuzz}"
seconds="${1:-15}"

# Each target and where the build puts it.
targets=(
    fuzz/utf8_fuzz
    fuzz/input_decoder_fuzz
    fuzz/text_store_fuzz
    fuzz/font_name_size_fuzz
    fuzz/text_encoding_fuzz
    fuzz/help_library_fuzz
    tests/profile/profile_fuzz
)
# The folders that hold the parsers, and the folders of the targets.
folders="pm/src/base;pm/src/text;pm/src/mle;pm/src/fonts;pm/src/help;pm/src/profile;pm/host/cliptext;tests;tests/profile;fuzz"

"$top/tools/deps.sh" fuzz

echo "=== Fuzz targets: build"
# Every library is compiled with the fuzzer's coverage hooks and the sanitizers, so that the
# fuzzer is led by the parsers' branches and not only by the targets' own.
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DCORVANE_WERROR=ON -DCORVANE_SANITIZE=ON -DCORVANE_BENCHMARKS=OFF \
    -DCORVANE_ONLY="$folders" >/dev/null
# A handful of small libraries: 8 jobs build them as fast as more would.
jobs="$(nproc)"
[ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" -j "$jobs" --target "${targets[@]##*/}"

echo "=== Fuzz targets: ${seconds} s each"
failed=()
for target in "${targets[@]}"; do
    name="${target##*/}"
    # New inputs go to a corpus of the build's own; the seeds and regressions are only read.
    work="$build/fuzz-corpus/$name"
    artifacts="$build/fuzz-artifacts/$name"
    log="$build/fuzz-logs/$name.log"
    mkdir -p "$work" "$artifacts" "$(dirname "$log")"
    inputs=("$work" "$top/fuzz/corpus/$name")
    [ -d "$top/fuzz/regressions/$name" ] && inputs+=("$top/fuzz/regressions/$name")
    if "$build/$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "${inputs[@]}" >"$log" 2>&1; then
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
        cover="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)"
        echo "$name: ${runs:-?} runs, ${cover:-cov: ?}"
    else
        echo "$name: FAILED, the input is in $artifacts/; the end of $log:"
        tail -n 40 "$log"
        failed+=("$name")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzz targets that failed: ${failed[*]}"
    exit 1
fi
