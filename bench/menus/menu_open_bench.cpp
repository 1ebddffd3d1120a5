// What a menu costs to open: from the input event to the pixels presented to the host, on the
// headless host with the real fonts, against a repaint of the whole frame measured in the same
// run. One benchmark opens a pull-down by a click on its title, one by keys (F10, Down), one a
// pop-up menu loaded anew as the program does.
#include "goal.h"

#include "core/pump.h"
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "sample_menus.h"
#include "screen_picture.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// The sample bar's titles: F10 selects the first, Clip; the Edit menu is the longest.
constexpr USHORT kFirstTitle = 100;
constexpr USHORT kEditTitle = 150;

// A program's frame with an action bar on the headless host, made once.
struct Program {
    Program() {
        auto owned = std::make_unique<pm::HeadlessHost>();
        host = owned.get();
        system = std::make_unique<pm::System>(std::move(owned));
        hab = WinInitialize(0);
        WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, "White", pm::testing::white_client_proc, CS_SIZEREDRAW, 0);
        ULONG flags = 0xC83F;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "White", "Corvane", 0, NULLHANDLE,
                                   kSampleBar, &client);
        WinSetWindowPos(frame, NULLHANDLE, 100, 100, 500, 400,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        pm::pump_until_idle();
    }
    pm::Point title(USHORT id) const {
        RECTL r{};
        const HWND menu = WinWindowFromID(frame, FID_MENU);
        WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        POINTL p{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
        WinMapWindowPoints(menu, HWND_DESKTOP, &p, 1);
        return {int(p.x), int(p.y)};
    }
    HWND pull_down(USHORT title) const {
        MENUITEM item{};
        WinSendMsg(WinWindowFromID(frame, FID_MENU), MM_QUERYITEM, MPFROM2SHORT(title, FALSE),
                   MPFROMP(&item));
        return item.hwndSubMenu;
    }
    // How often the window's pixels went to the host (0 for a window it does not know).
    int presents(HWND hwnd) const {
        const pm::HeadlessHost::Window* w = host->window(hwnd);
        return w ? w->presents : 0;
    }
    pm::HeadlessHost* host = nullptr;
    std::unique_ptr<pm::System> system;
    HAB hab = NULLHANDLE;
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;
};

Program& program() {
    static Program p;
    return p;
}

// Times `open` (input queued, then the loop run until the pixels are presented) against a
// repaint of the whole frame; `close` runs untimed after each opening. `open` returns the menu
// window it opens, which must have been presented.
void measure(benchmark::State& state, const std::function<HWND()>& open,
             const std::function<void()>& close) {
    Program& p = program();
    Clock::duration open_time{};
    Clock::duration repaint_time{};
    for (auto _ : state) {
        // A second apart, so that no click is taken for a double click.
        p.host->advance(1000);
        const auto t0 = Clock::now();
        const HWND menu = open();
        const int before = p.presents(menu);
        pm::pump_until_idle();
        const auto t1 = Clock::now();
        const int opened = p.presents(menu);
        close();
        pm::pump_until_idle();
        const int frame_before = p.presents(p.frame);
        const auto t2 = Clock::now();
        WinInvalidateRect(p.frame, nullptr, TRUE);
        pm::pump_until_idle();
        const auto t3 = Clock::now();
        if (opened == before || p.presents(p.frame) == frame_before) {
            state.SkipWithError("nothing was presented: the measure would be empty");
            break;
        }
        open_time += t1 - t0;
        repaint_time += t3 - t2;
    }
    state.counters["ratio"] = double(open_time.count()) / double(repaint_time.count());
    state.counters["open_ms"] =
        benchmark::Counter(std::chrono::duration<double, std::milli>(open_time).count(),
                           benchmark::Counter::kAvgIterations);
    state.counters["frame_repaint_ms"] =
        benchmark::Counter(std::chrono::duration<double, std::milli>(repaint_time).count(),
                           benchmark::Counter::kAvgIterations);
}

void BM_PullDownByClick(benchmark::State& state) {
    Program& p = program();
    measure(
        state,
        [&] {
            p.host->click(p.title(kEditTitle));
            return p.pull_down(kEditTitle);
        },
        [&] {
            p.host->key(VK_ESC);
            p.host->key(VK_ESC);
        });
}
BENCHMARK(BM_PullDownByClick)->Apply(corvane::bench::with_goal);

void BM_PullDownByKeys(benchmark::State& state) {
    Program& p = program();
    measure(
        state,
        [&] {
            p.host->key(VK_F10);
            p.host->key(VK_DOWN);
            return p.pull_down(kFirstTitle);
        },
        [&] {
            p.host->key(VK_ESC);
            p.host->key(VK_ESC);
        });
}
BENCHMARK(BM_PullDownByKeys)->Apply(corvane::bench::with_goal);

void BM_PopupLoadedAnew(benchmark::State& state) {
    Program& p = program();
    measure(
        state,
        [&] {
            const HWND menu = WinLoadMenu(p.client, NULLHANDLE, kSampleEditPopup);
            WinPopupMenu(HWND_DESKTOP, p.client, menu, 300, 300, 0,
                         PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);
            return menu;
        },
        [&] { p.host->key(VK_ESC); });
}
BENCHMARK(BM_PopupLoadedAnew)->Apply(corvane::bench::with_goal);

} // namespace
