// What the user waits for: from another program's copy until the running program has shown it,
// against the floor of a bare reader of the same clipboard in the same run.
#pragma once

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <string>

namespace corvane::bench {

// The other program's side, on whichever desktop clipboard the program follows.
struct ClipboardPeer {
    std::function<bool(const std::string& text)> write; // another program copies text
    std::function<bool()> wait_notice; // a bare reader hears of the next change (the start)
    std::function<std::optional<double>(const std::string& text)> floor_read; // the floor
};

// The floor's rounds, then the program on `display` (SDL's x11 driver; its clipboard as the
// environment chooses it) with as many rounds, each from the notice of the peer's copy of the
// benchmark's text until the program has presented it; reports ours_ms, floor_ms and ratio.
void run_program_rounds(benchmark::State& state, const ClipboardPeer& peer,
                        const std::string& display);

} // namespace corvane::bench
