// Repaint costs against memset of the same pixels, measured in the same run: a full
// 1024 x 768 desktop, a plain fill of it, and the redraw of one status-line text field.
#include "goal.h"

#include "core/core.h"
#include "fonts/font.h"
#include "gfx/surface.h"
#include "gpi/drawing.h"
#include "gpi/window_ps.h"
#include "host/headless/headless_host.h"
#include "pm/pmgpi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::size_t kDesktopBytes = std::size_t(kWidth) * kHeight * 4;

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

// Draws through the GPI, as a window's painting does.
struct GpiDrawer {
    HPS hps;
    void fill_desktop(LONG color) const {
        const RECTL all{0, 0, kWidth, kHeight};
        WinFillRect(hps, &all, color);
    }
    void box(LONG x0, LONG y0, LONG x1, LONG y1, LONG control, LONG color) const {
        GpiSetColor(hps, color);
        const POINTL from{x0, y0};
        const POINTL to{x1, y1};
        GpiMove(hps, &from);
        GpiBox(hps, control, &to, 0, 0);
    }
    void set_color(LONG color) const { GpiSetColor(hps, color); }
    void line(POINTL from, POINTL to) const {
        GpiMove(hps, &from);
        GpiLine(hps, &to);
    }
};

// Counts the pixels each primitive covers (overlaps counted as often as they are drawn): the
// least any rasteriser must store.
struct PixelCounter {
    long long pixels = 0;
    void fill_desktop(LONG) { pixels += static_cast<long long>(kWidth) * kHeight; }
    void box(LONG x0, LONG y0, LONG x1, LONG y1, LONG control, LONG) {
        const long long w = x1 - x0 + 1;
        const long long h = y1 - y0 + 1;
        pixels += control == DRO_OUTLINE ? 2 * w + 2 * (h - 2) : w * h;
    }
    void set_color(LONG) {}
    void line(POINTL from, POINTL to) { pixels += to.x - from.x + 1; }
};

// What a desktop repaint draws: the background, then 24 windows, each a frame with a 3-D
// border, a title bar, a client area, a scroll bar with its arrows, and a dozen separator
// lines: 24 x (9 boxes + 12 lines) = 216 boxes and 288 lines.
template <class Drawer>
void paint_desktop(Drawer& d) {
    d.fill_desktop(CLR_DARKCYAN);
    for (int i = 0; i < 24; ++i) {
        const LONG x = 20 + (i % 6) * 160;
        const LONG y = 40 + (i / 6) * 170;
        const LONG w = 150;
        const LONG h = 160;
        d.box(x, y, x + w - 1, y + h - 1, DRO_FILL, CLR_PALEGRAY);
        d.box(x, y, x + w - 1, y + h - 1, DRO_OUTLINE, CLR_BLACK);
        d.box(x + 1, y + 1, x + w - 2, y + h - 2, DRO_OUTLINE, CLR_WHITE);
        d.box(x + 4, y + h - 22, x + w - 5, y + h - 5, DRO_FILL, CLR_DARKBLUE);
        d.box(x + 4, y + 4, x + w - 22, y + h - 26, DRO_FILL, CLR_WHITE);
        d.box(x + w - 20, y + 4, x + w - 5, y + h - 26, DRO_FILL, CLR_PALEGRAY);
        d.box(x + w - 20, y + 4, x + w - 5, y + 19, DRO_OUTLINE, CLR_DARKGRAY);
        d.box(x + w - 20, y + h - 41, x + w - 5, y + h - 26, DRO_OUTLINE, CLR_DARKGRAY);
        d.box(x + w - 19, y + 60, x + w - 6, y + 90, DRO_OUTLINEFILL, CLR_PALEGRAY);
        d.set_color(CLR_DARKGRAY);
        for (int line = 0; line < 12; ++line)
            d.line({x + 8, y + 10 + line * 10}, {x + w - 30, y + 10 + line * 10});
    }
}

// Times `ours` and `reference` alternately, so that both see the same machine, and reports
// ratio = ours / reference with both times.
template <class F, class G>
void measure_against(benchmark::State& state, F ours, G reference) {
    Clock::duration ours_time{};
    Clock::duration reference_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        reference();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours_time += t1 - t0;
        reference_time += t2 - t1;
    }
    const auto average_us = [](Clock::duration d) {
        return benchmark::Counter(std::chrono::duration<double, std::micro>(d).count(),
                                  benchmark::Counter::kAvgIterations);
    };
    state.counters["ratio"] = double(ours_time.count()) / double(reference_time.count());
    state.counters["ours_us"] = average_us(ours_time);
    state.counters["reference_us"] = average_us(reference_time);
}

// The reference is a memset of `bytes` bytes.
template <class F>
void measure_against_memset(benchmark::State& state, std::size_t bytes, F ours) {
    std::vector<std::uint32_t> pixels(bytes / 4);
    measure_against(state, ours, [&] {
        std::memset(pixels.data(), 0x5A, bytes);
        benchmark::DoNotOptimize(pixels.data());
    });
}

// Goal: ratio <= 4. The primitives cover `floor` desktops of pixels (2.47): a rasteriser that
// stored every pixel at memset's speed would take that many memsets.
void BM_DesktopRepaint(benchmark::State& state) {
    Desk& d = desk();
    const GpiDrawer gpi{d.hps};
    measure_against_memset(state, kDesktopBytes, [&] {
        paint_desktop(gpi);
        d.surface.take_damage();
    });
    PixelCounter counter;
    paint_desktop(counter);
    state.counters["floor"] = double(counter.pixels) / (double(kWidth) * kHeight);
}
BENCHMARK(BM_DesktopRepaint)->Apply(corvane::bench::with_goal);

// Goal: ratio <= 1.1, a fill of whole rows at memset's speed.
void BM_DesktopFill(benchmark::State& state) {
    Desk& d = desk();
    const RECTL all{0, 0, kWidth, kHeight};
    measure_against_memset(state, kDesktopBytes, [&] {
        WinFillRect(d.hps, &all, CLR_PALEGRAY);
        d.surface.take_damage();
    });
}
BENCHMARK(BM_DesktopFill)->Apply(corvane::bench::with_goal);

// The status line's slot field: erase the field and draw its text centred, as one call.
const RECTL kField{300, 4, 350, 19};
constexpr std::string_view kFieldText = "Clp 7";

void redraw_field(HPS hps) {
    RECTL r = kField;
    WinDrawText(hps, LONG(kFieldText.size()), kFieldText.data(), &r, CLR_NEUTRAL, CLR_PALEGRAY,
                DT_VCENTER | DT_ERASERECT | DT_CENTER);
}

// Against memset of the field's pixels, for comparison with the earlier figures only: the
// text's glyphs are blended, not stored, so the pixels' own work is many memsets.
void BM_TextFieldRedraw(benchmark::State& state) {
    Desk& d = desk();
    const auto bytes =
        std::size_t(kField.xRight - kField.xLeft) * (kField.yTop - kField.yBottom) * 4;
    measure_against_memset(state, bytes, [&] {
        redraw_field(d.hps);
        d.surface.take_damage();
    });
}
BENCHMARK(BM_TextFieldRedraw)->Apply(corvane::bench::with_goal);

// Goal: ratio <= 1.5 against the field's pixel work alone: the same fill and the same glyph
// masks, taken from the font's cache and blended by the rasteriser directly. What is above it
// is the call's own work: laying the text out, placing it, clipping to the field.
void BM_TextFieldRedrawOverPixelWork(benchmark::State& state) {
    Desk& d = desk();
    redraw_field(d.hps);
    pm::fonts::Font& font = pm::gpi::current_gpi()->space(d.hps)->font();
    const std::vector<pm::fonts::GlyphPlacement> glyphs = font.layout(kFieldText);
    const pm::Rect field{kField.xLeft, kHeight - kField.yTop, kField.xRight,
                         kHeight - kField.yBottom};
    pm::gfx::Painter painter = d.surface.painter();
    measure_against(
        state,
        [&] {
            redraw_field(d.hps);
            d.surface.take_damage();
        },
        [&] {
            painter.fill_rect(field, 0xCCCCCC);
            for (const pm::fonts::GlyphPlacement& g : glyphs)
                painter.blend_mask(field.x0 + 10 + g.x + g.image->bearing_x, field.y0 + 2,
                                   g.image->bytes.data(), g.image->width, g.image->height,
                                   g.image->pitch, 0);
            d.surface.take_damage();
        });
}
BENCHMARK(BM_TextFieldRedrawOverPixelWork)->Apply(corvane::bench::with_goal);

} // namespace
