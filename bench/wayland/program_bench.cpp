// From a wl-copy write until the running program has shown the text, against the bare
// data-control reader's floor: the program's windows on an X server, as under Xwayland, its
// clipboard the compositor's.
#include "bench_wayland.h"
#include "program_run.h"
#include "xvfb_server.h"

#include <cstdlib>

namespace corvane::bench {
namespace {

void BM_ProgramShowsWlCopyWrite(benchmark::State& state) {
    std::optional<WaylandBench> bench = set_up_wayland(state);
    if (!bench) {
        return;
    }
    test::XvfbStart xvfb = test::XvfbServer::start();
    if (!xvfb.server) {
        state.SkipWithError(xvfb.error.c_str());
        return;
    }
    // The program finds the compositor as it would on the desktop.
    for (const std::string& entry : bench->sway->client_env()) {
        const std::size_t equals = entry.find('=');
        ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    const ClipboardPeer peer{
        [&](const std::string& text) { return wl_copy_write(*bench->sway, text); },
        [&] { return bench->observer->wait_selection(kPatience); },
        [&](const std::string& text) { return wayland_floor_read(*bench, text); },
    };
    run_program_rounds(state, peer, xvfb.server->display());
    ::unsetenv("WAYLAND_DISPLAY");
}

const bool kRegistered =
    register_at_text_sizes("BM_ProgramShowsWlCopyWrite", BM_ProgramShowsWlCopyWrite);

} // namespace
} // namespace corvane::bench
