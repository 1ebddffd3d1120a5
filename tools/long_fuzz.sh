#!/usr/bin/env bash
# Runs the text store's differential test over many seeds, sharded over the cores; fails when
# any seed finds the store and its model apart.
# Usage: tools/long_fuzz.sh [total steps, default 2000000]
# CORVANE_BUILD_DIR: the built tree (build); CORVANE_FUZZ_SEED: the first seed (1000);
# CORVANE_FUZZ_STEPS: steps per seed (20000); CORVANE_FUZZ_JOBS: processes (nproc).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$top/build}"
total="${1:-2000000}"
first="${CORVANE_FUZZ_SEED:-1000}"
export CORVANE_FUZZ_STEPS="${CORVANE_FUZZ_STEPS:-20000}"
jobs="${CORVANE_FUZZ_JOBS:-$(nproc)}"

test="$build/tests/mle/mle_text_store_test"
[ -x "$test" ] || {
    echo "long_fuzz: no $test; build the target mle_text_store_test first" >&2
    exit 2
}
seeds=$(((total + CORVANE_FUZZ_STEPS - 1) / CORVANE_FUZZ_STEPS))
# Seeds go out a few at a time to whichever process is free: some seeds grow far bigger texts
# than others, and fixed shards would wait for the slowest.
chunk=4
logs="$build/long-fuzz-logs"
rm -rf "$logs"
mkdir -p "$logs"

run_seeds() {
    local from="$1" count="$2"
    local log="$logs/seeds-$from.log"
    if CORVANE_FUZZ_SEED="$from" CORVANE_FUZZ_SEEDS="$count" "$test" \
        --gtest_filter=TextStoreFuzz.LongRunsOnRequest >"$log" 2>&1 && grep -q '^\[  PASSED  \] 1 test' "$log"; then
        rm -f "$log"
    else
        echo "seeds $from to $((from + count - 1)): FAILED, the log is $log"
        return 1
    fi
}
export -f run_seeds
export test logs

echo "=== Text store against its model: $seeds seeds from $first, $CORVANE_FUZZ_STEPS steps" \
    "each, $jobs processes"
start=$(date +%s)
status=0
for ((from = first; from < first + seeds; from += chunk)); do
    echo "$from $((from + chunk <= first + seeds ? chunk : first + seeds - from))"
done | xargs -P "$jobs" -n 2 bash -c 'run_seeds "$@"' _ || status=$?
echo "$((seeds * CORVANE_FUZZ_STEPS)) steps in $(($(date +%s) - start)) s"
if [ "$status" -ne 0 ]; then
    for log in "$logs"/*.log; do
        echo "--- $log"
        grep -v -E '^\[ +(RUN|OK) +\]|^\[[-=]+\]|^$|^Running main|^Note: ' "$log" | head -n 40
    done
    exit 1
fi
