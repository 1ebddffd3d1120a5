// From an xclip write until the running program has shown the text, against the bare XFixes and
// INCR reader's floor.
#include "bare_reader.h"
#include "program_run.h"
#include "xvfb_server.h"

#include <cstdlib>

namespace corvane::bench {
namespace {

void BM_ProgramShowsXclipWrite(benchmark::State& state) {
    std::optional<Bench> bench = set_up(state);
    if (!bench) {
        return;
    }
    const std::string& display = bench->server->display();
    BareReader& observer = *bench->observer;
    const ClipboardPeer peer{
        [&](const std::string& text) { return xclip_write(display, text); },
        [&] { return observer.wait_owner_change(kPatience); },
        [&](const std::string& text) { return floor_read(observer, display, text); },
    };
    // The clipboard is the benchmark's X server's, whatever desktop runs the benchmark.
    ::unsetenv("WAYLAND_DISPLAY");
    run_program_rounds(state, peer, display);
}

const bool kRegistered =
    register_at_text_sizes("BM_ProgramShowsXclipWrite", BM_ProgramShowsXclipWrite);

} // namespace
} // namespace corvane::bench
