// From a wl-copy write until the text is read: the Wayland agent against a bare data-control
// reader (the floor).
#include "bench_wayland.h"

#include "wayland/clipboard_agent.h"

#include <benchmark/benchmark.h>

#include <thread>

// Both are timed from the selection event: the agent until it has queued the change, the bare
// reader until it has the whole text.

namespace corvane::bench {
namespace {

using WaylandAgent = TimedAgentFor<pm::wl::ClipboardAgent>;

// Ours: the bare reader only notes when the selection event arrives; the agent reads and
// queues. Each round has an agent of its own, which first reads the text already there, as a
// running program's has.
std::optional<double> time_agent(const WaylandBench& bench, const std::string& text) {
    WaylandAgent agent(bench.sway->socket());
    if (!agent.started() || !agent.wait_wakes(1, kPatience)) {
        return std::nullopt;
    }
    agent.agent().take_change();
    std::optional<Clock::time_point> notice;
    std::thread watch([&] {
        if (bench.observer->wait_selection(kPatience)) {
            notice = Clock::now();
        }
    });
    const bool written = wl_copy_write(*bench.sway, text);
    watch.join();
    const std::optional<Clock::time_point> queued = agent.wait_wakes(2, kPatience);
    const std::optional<pm::cliptext::ClipboardChange> change = agent.agent().take_change();
    if (!written || !notice || !queued || !change || !change->text || *change->text != text) {
        return std::nullopt;
    }
    return seconds(*queued - *notice);
}

void BM_ReadAfterWlCopyWrite(benchmark::State& state) {
    std::optional<WaylandBench> bench = set_up_wayland(state);
    const std::string text = bench_text(static_cast<std::size_t>(state.range(0)));
    // Something on the clipboard from the start, so every agent has a first text to read.
    if (!bench || !wl_copy_write(*bench->sway, "start") ||
        !bench->observer->wait_selection(kPatience)) {
        if (bench) {
            state.SkipWithError("cannot set up the clipboard");
        }
        return;
    }
    compare_rounds(
        state, "floor",
        [&]() -> std::optional<RoundTimes> {
            const std::optional<double> floor_time = wayland_floor_read(*bench, text);
            const std::optional<double> our_time = time_agent(*bench, text);
            if (!floor_time || !our_time) {
                return std::nullopt;
            }
            return RoundTimes{*our_time, *floor_time};
        },
        "a read failed or returned the wrong text");
}

const bool registered = register_at_text_sizes("BM_ReadAfterWlCopyWrite", BM_ReadAfterWlCopyWrite);

} // namespace
} // namespace corvane::bench
