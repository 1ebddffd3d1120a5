// A list box of 20000 items against one of 20, measured in the same run: repainting it and
// moving its selection by a key cost the same, since only the rows in view are drawn. Ratios
// near 1 show it; the time to fill the long list with sorted inserts is reported beside.
#include "goal.h"

#include "core/pump.h"
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLongList = 20000;
constexpr int kShortList = 20;

struct Desk {
    std::unique_ptr<pm::HeadlessHost> owned = std::make_unique<pm::HeadlessHost>();
    pm::HeadlessHost& host = *owned;
    pm::System system{std::move(owned)};
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    HWND top = NULLHANDLE;
    HWND long_list = NULLHANDLE;
    HWND short_list = NULLHANDLE;
    double fill_ms = 0;

    Desk() {
        WinRegisterClass(hab, "Plain", WinDefWindowProc, 0, 0);
        top = WinCreateWindow(HWND_DESKTOP, "Plain", "", WS_VISIBLE, 0, 0, 600, 400, NULLHANDLE,
                              HWND_TOP, 1, nullptr, nullptr);
        long_list = make(10);
        short_list = make(300);
        const auto t0 = Clock::now();
        fill(long_list, kLongList);
        fill_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        fill(short_list, kShortList);
        pm::pump_until_idle();
    }
    HWND make(LONG x) {
        return WinCreateWindow(top, WC_LISTBOX, "", WS_VISIBLE, x, 10, 250, 380, top, HWND_TOP, 2,
                               nullptr, nullptr);
    }
    static void fill(HWND list, int n) {
        // Reversed, so that every sorted insert goes to the front: the most moving.
        for (int i = n; i > 0; --i) {
            const std::string text = "Font family " + std::to_string(100000 + i);
            WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(text.c_str()));
        }
    }
};

Desk& desk() {
    static Desk d;
    return d;
}

// Times `action` on the long list and on the short one alternately; ratio = long / short.
template <class F>
void long_against_short(benchmark::State& state, F action) {
    Desk& d = desk();
    Clock::duration long_time{};
    Clock::duration short_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        action(d.long_list);
        const auto t1 = Clock::now();
        action(d.short_list);
        const auto t2 = Clock::now();
        long_time += t1 - t0;
        short_time += t2 - t1;
    }
    state.counters["ratio"] = double(long_time.count()) / double(short_time.count());
    state.counters["long_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(long_time).count(),
                           benchmark::Counter::kAvgIterations);
    state.counters["fill_20000_ms"] = d.fill_ms;
}

void BM_Repaint(benchmark::State& state) {
    long_against_short(state, [](HWND list) {
        WinInvalidateRect(list, nullptr, FALSE);
        WinUpdateWindow(list);
    });
}
BENCHMARK(BM_Repaint)->Apply(corvane::bench::with_goal);

// Selects item 10 and back to 9 (each scrolled into view and told to the owner), repainted.
void BM_SelectAndRepaint(benchmark::State& state) {
    long_against_short(state, [](HWND list) {
        for (const SHORT i : {10, 9}) {
            WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(i), MPFROMLONG(TRUE));
            WinUpdateWindow(list);
        }
    });
}
BENCHMARK(BM_SelectAndRepaint)->Apply(corvane::bench::with_goal);

} // namespace
