// From an xclip write until the text is read: the agent against a bare reader (the floor).
#include "bare_reader.h"
#include "bench_support.h"
#include "xvfb_server.h"

#include <benchmark/benchmark.h>

#include <thread>

// Both are timed from the owner-change notice: the agent until it has queued the change, the
// bare XFixes-and-INCR reader until it has the whole text.

namespace corvane::bench {
namespace {

// Ours: the bare reader only notes when the notice arrives; the agent reads and queues. The
// agent must not run while the floor reads (both would ask xclip at once), so each round has an
// agent of its own; reading the text already there first warms it up as a running program's is.
std::optional<double> time_agent(BareReader& observer, const std::string& display,
                                 const std::string& text) {
    TimedAgent agent(display);
    // The text already on the clipboard is read at start; that is not what is measured.
    if (!agent.started() || !agent.wait_wakes(1, kPatience)) {
        return std::nullopt;
    }
    agent.agent().take_change();
    std::optional<Clock::time_point> notice;
    std::thread watch([&] {
        if (observer.wait_owner_change(kPatience)) {
            notice = Clock::now();
        }
    });
    const bool written = xclip_write(display, text);
    watch.join();
    const std::optional<Clock::time_point> queued = agent.wait_wakes(2, kPatience);
    const std::optional<pm::x11::ClipboardChange> change = agent.agent().take_change();
    if (!written || !notice || !queued || !change || !change->text || *change->text != text) {
        return std::nullopt;
    }
    return seconds(*queued - *notice);
}

void BM_ReadAfterXclipWrite(benchmark::State& state) {
    test::XvfbStart xvfb = test::XvfbServer::start();
    if (!xvfb.server) {
        state.SkipWithError(xvfb.error.c_str());
        return;
    }
    const std::string& display = xvfb.server->display();
    const std::unique_ptr<BareReader> reader = BareReader::connect(display);
    const std::string text = bench_text(static_cast<std::size_t>(state.range(0)));
    // Something on the clipboard from the start, so every agent has a first text to read.
    if (!reader || !xclip_write(display, "start") || !reader->wait_owner_change(kPatience)) {
        state.SkipWithError("cannot set up the clipboard");
        return;
    }
    compare_rounds(
        state, "floor",
        [&]() -> std::optional<RoundTimes> {
            const std::optional<double> floor_time = floor_read(*reader, display, text);
            const std::optional<double> our_time = time_agent(*reader, display, text);
            if (!floor_time || !our_time) {
                return std::nullopt;
            }
            return RoundTimes{*our_time, *floor_time};
        },
        "a read failed or returned the wrong text");
}

const bool registered = register_at_text_sizes("BM_ReadAfterXclipWrite", BM_ReadAfterXclipWrite);

} // namespace
} // namespace corvane::bench
