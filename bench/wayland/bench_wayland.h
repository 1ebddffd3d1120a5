// What the Wayland clipboard benchmarks share: a compositor with a bare reader watching it, and
// wl-copy writes.
#pragma once

#include "bare_reader.h"
#include "bench_support.h"
#include "sway_server.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::bench {

// A compositor of the benchmark's own and a bare reader on it that watches the clipboard.
struct WaylandBench {
    std::unique_ptr<test::SwayServer> sway;
    std::unique_ptr<BareWaylandReader> observer;
};
// Nullopt, with the benchmark skipped and why, when either cannot be had.
std::optional<WaylandBench> set_up_wayland(benchmark::State& state);

// wl-copy; returns once wl-copy has taken the text (its child then serves it).
bool wl_copy_write(const test::SwayServer& sway, std::string_view text);

// The floor: from the selection event of a wl-copy write of `text` until `reader`, a bare
// reader with nothing else to do, has the whole text; nullopt when the write or read failed.
std::optional<double> wayland_floor_read(const WaylandBench& bench, const std::string& text);

} // namespace corvane::bench
