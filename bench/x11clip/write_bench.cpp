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
    compare_rounds(
        state, "xclip",
        [&]() -> std::optional<RoundTimes> {
            const std::optional<double> xclip_time = time_xclip(*observer, display, text);
            const std::optional<double> our_time = time_agent(*observer, display, text);
            // The agent's window goes with it, which is an owner change too.
            if (!xclip_time || !our_time || !observer->wait_owner_change(kPatience)) {
                return std::nullopt;
            }
            return RoundTimes{*our_time, *xclip_time};
        },
        "a transfer failed or returned the wrong text");
}

const bool registered = register_at_text_sizes("BM_WriteUntilXclipRead", BM_WriteUntilXclipRead);

} // namespace
} // namespace corvane::bench
