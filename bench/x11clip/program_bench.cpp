// What the user waits for: from another program's copy until the running program has shown it.
// The real main, the view's procedure, the edit control, painting and presenting through the SDL
// host on an X server, against the bare reader's floor in the same run.
#include "bare_reader.h"
#include "bench_support.h"
#include "goal.h"
#include "program_host.h"
#include "xvfb_server.h"

#include "base/utf8_scan.h"
#include "shell/TOVRAK.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace corvane::bench {
namespace {

// Ours, `rounds` times on the running program (called on a thread of its own while pm's thread
// runs the program): from the same notice until the program has presented the text.
std::vector<double> program_rounds(PresentClock& clock, BareReader& observer,
                                   const std::string& display, const std::string& text,
                                   int rounds) {
    // Start-up takes in the text the floor's rounds left on the clipboard: not what is measured.
    std::vector<double> times;
    if (!clock.wait_shown(1, kPatience))
        return times;
    const auto characters = static_cast<LONG>(pm::utf8::count(text).code_points);
    for (int round = 0; round < rounds; ++round) {
        std::optional<Clock::time_point> notice;
        std::thread watch([&] {
            if (observer.wait_owner_change(kPatience))
                notice = Clock::now();
        });
        const bool written = xclip_write(display, text);
        const std::optional<PresentClock::Shown> shown = clock.wait_shown(round + 2, kPatience);
        watch.join();
        if (!written || !notice || !shown || shown->view_length != characters)
            break;
        times.push_back(seconds(shown->at - *notice));
    }
    return times;
}

void BM_ProgramShowsXclipWrite(benchmark::State& state) {
    std::optional<Bench> bench = set_up(state);
    if (!bench) {
        return;
    }
    const std::string& display = bench->server->display();
    BareReader& observer = *bench->observer;
    const std::string text = bench_text(static_cast<std::size_t>(state.range(0)));
    const auto rounds = static_cast<int>(state.max_iterations);
    double floor_total = 0;
    for (int i = 0; i < rounds; ++i) {
        const std::optional<double> t = floor_read(observer, display, text);
        if (!t) {
            state.SkipWithError("the floor's read failed");
            return;
        }
        floor_total += *t;
    }

    std::vector<double> times;
    const std::string error = run_program(display, [&](PresentClock& presents) {
        times = program_rounds(presents, observer, display, text, rounds);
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

const bool kRegistered =
    register_at_text_sizes("BM_ProgramShowsXclipWrite", BM_ProgramShowsXclipWrite);

} // namespace
} // namespace corvane::bench
