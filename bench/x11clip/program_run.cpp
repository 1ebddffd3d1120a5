// The program's side of the latency benchmarks: the real main, the view's procedure, the edit
// control, painting and presenting through the SDL host on an X server, with a clock on its
// presents.
#include "program_run.h"

#include "program_host.h"

#include "base/utf8_scan.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace corvane::bench {
namespace {

// Ours, `rounds` times on the running program (called on a thread of its own while pm's thread
// runs the program): from the same notice until the program has presented the text.
std::vector<double> program_rounds(PresentClock& clock, const ClipboardPeer& peer,
                                   const std::string& text, int rounds) {
    // Start-up takes in the text the floor's rounds left on the clipboard: not what is measured.
    std::vector<double> times;
    if (!clock.wait_shown(1, kPatience))
        return times;
    const auto characters = static_cast<LONG>(pm::utf8::count(text).code_points);
    for (int round = 0; round < rounds; ++round) {
        std::optional<Clock::time_point> notice;
        std::thread watch([&] {
            if (peer.wait_notice())
                notice = Clock::now();
        });
        const bool written = peer.write(text);
        const std::optional<PresentClock::Shown> shown = clock.wait_shown(round + 2, kPatience);
        watch.join();
        if (!written || !notice || !shown || shown->view_length != characters)
            break;
        times.push_back(seconds(shown->at - *notice));
    }
    return times;
}

} // namespace

void run_program_rounds(benchmark::State& state, const ClipboardPeer& peer,
                        const std::string& display) {
    const std::string text = bench_text(static_cast<std::size_t>(state.range(0)));
    const auto rounds = static_cast<int>(state.max_iterations);
    double floor_total = 0;
    for (int i = 0; i < rounds; ++i) {
        const std::optional<double> t = peer.floor_read(text);
        if (!t) {
            state.SkipWithError("the floor's read failed");
            return;
        }
        floor_total += *t;
    }

    std::vector<double> times;
    const std::string error = run_program(display, [&](PresentClock& presents) {
        times = program_rounds(presents, peer, text, rounds);
    });
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (static_cast<int>(times.size()) != rounds) {
        state.SkipWithError("the program did not show the whole text");
        return;
    }
    double ours_total = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        state.SetIterationTime(times[i]);
        ours_total += times[i++];
    }
    state.counters["ours_ms"] = ours_total / rounds * 1e3;
    state.counters["floor_ms"] = floor_total / rounds * 1e3;
    state.counters["ratio"] = ours_total / floor_total;
}

} // namespace corvane::bench
