// Opening the font dialog until it has painted, over 5000 families, against the same over the
// families installed here (its fixed cost), measured alternately in one run: the ratio and
// both times in ms.
#include "goal.h"

#include "core/pump.h"
#include "dialogs/font_dialog/font_choice.h"
#include "dialogs/font_dialog/font_dialog.h"
#include "gpi/drawing.h"
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

struct Desk {
    Desk() {
        WinInitialize(0);
        WinCreateMsgQueue(WinQueryAnchorBlock(HWND_DESKTOP), 0);
        installed = pm::dialogs::offered_families(pm::current_drawing()->fonts().catalog());
        many = installed;
        for (int i = 0; many.size() < 5000; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Family %04d", i);
            many.push_back(name);
        }
        std::sort(many.begin(), many.end());
    }
    pm::System system{std::make_unique<pm::HeadlessHost>()};
    std::vector<std::string> installed;
    std::vector<std::string> many;
};

Desk& desk() {
    static Desk d;
    return d;
}

// Opens the dialog, lets it paint and present, and closes it.
Clock::duration open_once(const std::vector<std::string>& families) {
    FONTDLG fd{};
    fd.cbSize = sizeof fd;
    fd.fl = FNTS_HELPBUTTON;
    const auto t0 = Clock::now();
    const HWND dlg =
        pm::dialogs::open_font_dialog(HWND_DESKTOP, NULLHANDLE, fd, families,
                                      pm::current_drawing()->fonts(), pm::WindowRole::Dialog);
    pm::pump_until_idle();
    const auto t1 = Clock::now();
    WinDestroyWindow(dlg);
    pm::pump_until_idle();
    return t1 - t0;
}

void BM_FontDialogOpen5000Families(benchmark::State& state) {
    Desk& d = desk();
    open_once(d.installed); // the fonts of the dialog are realised once, outside the timing
    Clock::duration many{}, few{};
    for (auto _ : state) {
        many += open_once(d.many);
        few += open_once(d.installed);
    }
    state.counters["families"] = double(d.many.size());
    state.counters["ratio"] = double(many.count()) / double(few.count());
    state.counters["open_ms"] =
        benchmark::Counter(std::chrono::duration<double, std::milli>(many).count(),
                           benchmark::Counter::kAvgIterations);
    state.counters["installed_ms"] = benchmark::Counter(
        std::chrono::duration<double, std::milli>(few).count(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FontDialogOpen5000Families)
    ->Unit(benchmark::kMillisecond)
    ->Apply(corvane::bench::with_goal);

} // namespace
