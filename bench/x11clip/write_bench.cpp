// From our set_text until xclip has read the text, against xclip writing and xclip reading.
#include "bare_reader.h"
#include "bench_support.h"
#include "xvfb_server.h"

#include <benchmark/benchmark.h>

namespace corvane::bench {
namespace {

// The baseline: xclip -i takes the text, then xclip -o reads it.
std::optional<double> time_xclip(BareReader& observer, const std::string& display,
                                 const std::string& text) {
    const Clock::time_point start = Clock::now();
    if (!xclip_write(display, text) || !observer.wait_owner_change(kPatience)) {
        return std::nullopt;
    }
    const std::optional<std::string> read = xclip_read(display);
    const Clock::time_point end = Clock::now();
    return read == text ? std::optional(seconds(end - start)) : std::nullopt;
}

// Ours: set_text, then xclip -o reads it from the agent.
std::optional<double> time_agent(BareReader& observer, const std::string& display,
                                 const std::string& text) {
    TimedAgent agent(display);
    // The agent reads what xclip left on the clipboard at start; that is not measured.
    if (!agent.started() || !agent.wait_wakes(1, kPatience)) {
        return std::nullopt;
    }
    std::string copy = text;
    const Clock::time_point start = Clock::now();
    agent.agent().set_text(std::move(copy));
    if (!observer.wait_owner_change(kPatience)) {
        return std::nullopt;
    }
    const std::optional<std::string> read = xclip_read(display);
    const Clock::time_point end = Clock::now();
    return read == text ? std::optional(seconds(end - start)) : std::nullopt;
}

void BM_WriteUntilXclipRead(benchmark::State& state) {
    test::XvfbStart xvfb = test::XvfbServer::start();
    if (!xvfb.server) {
        state.SkipWithError(xvfb.error.c_str());
        return;
    }
    const std::string& display = xvfb.server->display();
    const std::unique_ptr<BareReader> observer = BareReader::connect(display);
    if (!observer) {
        state.SkipWithError("cannot watch the clipboard");
        return;
    }
    const std::string text = bench_text(static_cast<std::size_t>(state.range(0)));
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        const std::optional<double> xclip_time = time_xclip(*observer, display, text);
        const std::optional<double> our_time = time_agent(*observer, display, text);
        // The agent's window goes with it, which is an owner change too.
        if (!xclip_time || !our_time || !observer->wait_owner_change(kPatience)) {
            state.SkipWithError("a transfer failed or returned the wrong text");
            return;
        }
        state.SetIterationTime(*our_time);
        ours += *our_time;
        baseline += *xclip_time;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["xclip_ms"] = baseline / n * 1e3;
    state.counters["ratio"] = ours / baseline;
}

BENCHMARK(BM_WriteUntilXclipRead)
    ->Arg(10)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteUntilXclipRead)
    ->Arg(5'000'000)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteUntilXclipRead)
    ->Arg(50'000'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvane::bench
