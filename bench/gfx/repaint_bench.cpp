// Repaint costs against memset of the same pixels, measured in the same run: a full
// 1024 x 768 desktop, a plain fill of it, and the redraw of one status-line text field.
#include "goal.h"

#include "core/core.h"
#include "gfx/surface.h"
#include "gpi/drawing.h"
#include "gpi/window_ps.h"
#include "host/headless/headless_host.h"
#include "pm/pmgpi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// One window system's worth of drawing state, made once for all benchmarks.
struct Desk {
    pm::Core core{std::make_unique<pm::HeadlessHost>(pm::Size{kWidth, kHeight})};
    pm::Drawing& drawing = core.install(std::make_unique<pm::Drawing>(96, nullptr));
    pm::gfx::Surface surface{{kWidth, kHeight}};
    HPS hps = pm::gpi::create_window_ps(surface, {0, kHeight},
                                        pm::Region(pm::Rect{0, 0, kWidth, kHeight}));
};

Desk& desk() {
    static Desk d;
    return d;
}

void box(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG control, LONG color) {
    GpiSetColor(hps, color);
    const POINTL from{x0, y0};
    const POINTL to{x1, y1};
    GpiMove(hps, &from);
    GpiBox(hps, control, &to, 0, 0);
}

// What a desktop repaint draws: the background, then 24 windows, each a frame with a 3-D
// border, a title bar, a client area, a scroll bar with its arrows, and a dozen separator
// lines: 24 x (9 boxes + 12 lines) = 216 boxes and 288 lines.
void paint_desktop(HPS hps) {
    const RECTL all{0, 0, kWidth, kHeight};
    WinFillRect(hps, &all, CLR_DARKCYAN);
    for (int i = 0; i < 24; ++i) {
        const LONG x = 20 + (i % 6) * 160;
        const LONG y = 40 + (i / 6) * 170;
        const LONG w = 150;
        const LONG h = 160;
        box(hps, x, y, x + w - 1, y + h - 1, DRO_FILL, CLR_PALEGRAY);
        box(hps, x, y, x + w - 1, y + h - 1, DRO_OUTLINE, CLR_BLACK);
        box(hps, x + 1, y + 1, x + w - 2, y + h - 2, DRO_OUTLINE, CLR_WHITE);
        box(hps, x + 4, y + h - 22, x + w - 5, y + h - 5, DRO_FILL, CLR_DARKBLUE);
        box(hps, x + 4, y + 4, x + w - 22, y + h - 26, DRO_FILL, CLR_WHITE);
        box(hps, x + w - 20, y + 4, x + w - 5, y + h - 26, DRO_FILL, CLR_PALEGRAY);
        box(hps, x + w - 20, y + 4, x + w - 5, y + 19, DRO_OUTLINE, CLR_DARKGRAY);
        box(hps, x + w - 20, y + h - 41, x + w - 5, y + h - 26, DRO_OUTLINE, CLR_DARKGRAY);
        box(hps, x + w - 19, y + 60, x + w - 6, y + 90, DRO_OUTLINEFILL, CLR_PALEGRAY);
        GpiSetColor(hps, CLR_DARKGRAY);
        for (int line = 0; line < 12; ++line) {
            const POINTL from{x + 8, y + 10 + line * 10};
            const POINTL to{x + w - 30, y + 10 + line * 10};
            GpiMove(hps, &from);
            GpiLine(hps, &to);
        }
    }
}

// Times `ours` and a memset of `bytes` bytes alternately and reports ratio = ours / memset.
template <class F>
void measure_against_memset(benchmark::State& state, std::size_t bytes, F ours) {
    std::vector<std::uint32_t> pixels(bytes / 4);
    Clock::duration ours_time{};
    Clock::duration memset_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memset(pixels.data(), 0x5A, bytes);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours_time += t1 - t0;
        memset_time += t2 - t1;
    }
    state.counters["ratio"] = double(ours_time.count()) / double(memset_time.count());
    state.counters["ours_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(ours_time).count(),
                           benchmark::Counter::kAvgIterations);
    state.counters["memset_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(memset_time).count(),
                           benchmark::Counter::kAvgIterations);
}

void BM_DesktopRepaint(benchmark::State& state) {
    Desk& d = desk();
    measure_against_memset(state, std::size_t(kWidth) * kHeight * 4, [&] {
        paint_desktop(d.hps);
        d.surface.take_damage();
    });
}
BENCHMARK(BM_DesktopRepaint)->Apply(corvane::bench::with_goal);

void BM_DesktopFill(benchmark::State& state) {
    Desk& d = desk();
    const RECTL all{0, 0, kWidth, kHeight};
    measure_against_memset(state, std::size_t(kWidth) * kHeight * 4, [&] {
        WinFillRect(d.hps, &all, CLR_PALEGRAY);
        d.surface.take_damage();
    });
}
BENCHMARK(BM_DesktopFill)->Apply(corvane::bench::with_goal);

// The status line's slot field: erase the field and draw its text centred, as one call.
void BM_TextFieldRedraw(benchmark::State& state) {
    Desk& d = desk();
    const RECTL field{300, 4, 350, 19};
    const auto bytes = std::size_t(field.xRight - field.xLeft) * (field.yTop - field.yBottom) * 4;
    measure_against_memset(state, bytes, [&] {
        RECTL r = field;
        WinDrawText(d.hps, -1, "Clp 7", &r, CLR_NEUTRAL, CLR_PALEGRAY,
                    DT_VCENTER | DT_ERASERECT | DT_CENTER);
        d.surface.take_damage();
    });
}
BENCHMARK(BM_TextFieldRedraw)->Apply(corvane::bench::with_goal);

} // namespace
