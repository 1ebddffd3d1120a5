#!/usr/bin/env bash
# The real program's peak memory with a large clipboard text, as a ratio to the text's size:
# on a private Xvfb another program (xclip) puts the text on the clipboard while Corvane shows a
# small one; the peak resident size (VmHWM) is read once the view holds the text, and again
# after another program's small text has replaced it. Runs three times, prints each ratio and
# the median and the worst.
# Usage: bench/memory/peak_rss.sh [build folder, default build] [megabytes, default 200]
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
megabytes="${2:-200}"
program="$build/shell/corvane"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

# A text of words and line ends, as people copy it.
python3 - "$work/text" "$megabytes" <<'PY'
import random, sys
random.seed(7)
words = ["clipboard", "slot", "view", "text", "merge", "append", "status", "line", "find"]
limit = int(sys.argv[2]) * 1024 * 1024
with open(sys.argv[1], "w") as out:
    written = 0
    while written < limit:
        line = " ".join(random.choice(words) for _ in range(12)) + "\n"
        out.write(line)
        written += len(line)
PY
bytes=$(stat -c %s "$work/text")

display=":$((200 + $$ % 500))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
sleep 1
export DISPLAY="$display"

kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$2/status"; }
# Waits until the program's resident size has stopped growing for two seconds.
settle() {
    local last=0 now steady=0
    while [ "$steady" -lt 4 ]; do
        sleep 0.5
        now=$(kib VmRSS "$1")
        if [ "$now" = "$last" ]; then steady=$((steady + 1)); else steady=0; fi
        last=$now
    done
}

ratios=()
for round in 1 2 3; do
    echo "small" | xclip -selection clipboard -i 2>/dev/null
    USER_INI="$work/profile-$round.ini" "$program" 2>>"$work/stderr" &
    pid=$!
    settle "$pid"
    xclip -selection clipboard -i <"$work/text" 2>/dev/null
    settle "$pid"
    shown=$(kib VmHWM "$pid")
    echo "tiny" | xclip -selection clipboard -i 2>/dev/null
    settle "$pid"
    after=$(kib VmRSS "$pid")
    kill -TERM "$pid"
    wait "$pid" || true
    ratio=$(awk -v k="$shown" -v b="$bytes" 'BEGIN { printf "%.2f", k * 1024 / b }')
    ratios+=("$ratio")
    echo "round $round: peak ${shown} KiB = ${ratio} x the text; after a small text ${after} KiB"
done
sorted=$(printf '%s\n' "${ratios[@]}" | sort -n)
echo "peak / text size: median $(echo "$sorted" | sed -n 2p), worst $(echo "$sorted" | tail -1) (goal <= 2.5)"
