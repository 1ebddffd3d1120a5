// The compositor, wl-copy and the floor's read for the Wayland clipboard benchmarks.
#include "bench_wayland.h"

#include <thread>

namespace corvane::bench {

std::optional<WaylandBench> set_up_wayland(benchmark::State& state) {
    test::SwayStart sway = test::SwayServer::start();
    if (!sway.server) {
        state.SkipWithError(sway.error.c_str());
        return std::nullopt;
    }
    // Checked up front so that a missing tool skips the benchmark with its reason instead of
    // showing up as a failed write in a round.
    if (!test::find_in_path("wl-copy")) {
        state.SkipWithError("wl-copy is not installed (Debian: apt-get install wl-clipboard)");
        return std::nullopt;
    }
    // The struct declares sway before observer, so on destruction the reader goes first and the
    // compositor it is connected to goes last.
    WaylandBench bench{std::move(sway.server), nullptr};
    bench.observer = BareWaylandReader::connect(bench.sway->socket());
    if (!bench.observer) {
        state.SkipWithError("cannot watch the compositor's clipboard");
        return std::nullopt;
    }
    return bench;
}

bool wl_copy_write(const test::SwayServer& sway, std::string_view text) {
    test::SpawnOptions options;
    options.argv = {"wl-copy"};
    options.env = sway.client_env();
    options.in = test::ChildStdin::Pipe;
    options.err = test::ChildStderr::Null;
    std::string error;
    std::optional<test::ChildProcess> copy = test::ChildProcess::spawn(options, error);
    // False when the spawn failed or wl-copy did not exit with 0.
    return copy && copy->communicate(text, kPatience).exit_code == 0;
}

std::optional<double> wayland_floor_read(const WaylandBench& bench, const std::string& text) {
    std::optional<double> elapsed;
    // The reader waits on its own thread because the write blocks this one until wl-copy exits,
    // and the selection event can arrive before that.
    std::thread fetch([&] {
        if (!bench.observer->wait_selection(kPatience)) {
            return;
        }
        // The clock starts once the selection event has been dispatched, so the time to start
        // wl-copy is not counted.
        const Clock::time_point start = Clock::now();
        const std::optional<std::string_view> got = bench.observer->read();
        if (got && *got == text) {
            elapsed = seconds(Clock::now() - start);
        }
    });
    const bool written = wl_copy_write(*bench.sway, text);
    // The join comes before elapsed is read, which makes the unlocked write from the thread
    // visible here. A timeout or a differing text leaves it empty.
    fetch.join();
    return written ? elapsed : std::nullopt;
}

} // namespace corvane::bench
