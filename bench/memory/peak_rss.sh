#!/usr/bin/env bash
# The real program's peak memory with a large clipboard text, as a ratio to the text's size:
# on a private Xvfb another program (xclip) puts the text on the clipboard while Corvane shows a
# small one; the peak resident size (VmHWM) is read once the view holds the text, then the user
# saves it to the clipboard (the Clip menu's Save to clipboard, through the keyboard) and the peak is read
# again, with the resident size then, and the resident size once another program's small text
# has replaced it. Runs three
# times, prints each ratio and the median and the worst of both peaks.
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
save_ratios=()
for round in 1 2 3; do
    echo "small" | xclip -selection clipboard -i 2>/dev/null
    USER_INI="$work/profile-$round.ini" "$program" 2>>"$work/stderr" &
    pid=$!
    settle "$pid"
    xclip -selection clipboard -i <"$work/text" 2>/dev/null
    settle "$pid"
    shown=$(kib VmHWM "$pid")
    # F10, then the Clip menu's third item; the pointer stays off the menu (without a window
    # manager the keyboard follows it).
    window=$(xdotool search --sync --limit 1 --name "Corvane Clipboard")
    xdotool mousemove 0 0
    xdotool windowfocus --sync "$window" key --delay 200 F10 Down Down Down Return
    # Saved once our agent owns the clipboard: it offers a target that xclip does not.
    for _ in $(seq 600); do
        xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -q 'text/plain;charset=utf-8' && break
        sleep 0.1
    done
    settle "$pid"
    saved=$(kib VmHWM "$pid")
    saved_resident=$(kib VmRSS "$pid")
    echo "tiny" | xclip -selection clipboard -i 2>/dev/null
    settle "$pid"
    after=$(kib VmRSS "$pid")
    kill -TERM "$pid"
    wait "$pid" || true
    ratio=$(awk -v k="$shown" -v b="$bytes" 'BEGIN { printf "%.2f", k * 1024 / b }')
    save_ratio=$(awk -v k="$saved" -v b="$bytes" 'BEGIN { printf "%.2f", k * 1024 / b }')
    ratios+=("$ratio")
    save_ratios+=("$save_ratio")
    echo "round $round: peak ${shown} KiB = ${ratio} x the text; after Save ${saved} KiB =" \
        "${save_ratio} x (resident then ${saved_resident} KiB); after a small text ${after} KiB"
done
summary() {
    local sorted
    sorted=$(printf '%s\n' "$@" | sort -n)
    echo "median $(echo "$sorted" | sed -n 2p), worst $(echo "$sorted" | tail -1) (goal <= 2.5)"
}
echo "peak / text size when shown: $(summary "${ratios[@]}")"
echo "peak / text size after Save: $(summary "${save_ratios[@]}")"
