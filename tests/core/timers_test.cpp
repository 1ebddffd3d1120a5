// Timers on the virtual clock: never early, one WM_TIMER per timer however late, stop,
// restart, timers of the queue, and timers that end with their window.
#include "fixture.h"

using namespace coretest;

namespace {

class Timers : public CoreTest {
protected:
    // Advances the clock in steps and returns how many WM_TIMERs of `id` arrived after each.
    std::vector<int> ticks_after(HWND w, ULONG id, std::vector<pm::Millis> steps) {
        std::vector<int> out;
        for (pm::Millis step : steps) {
            host.advance(step);
            clear_log();
            pump();
            int n = 0;
            for (const Seen& s : log())
                if (s.msg == WM_TIMER && s.mp1 == id && name_of(w) == s.window)
                    ++n;
            out.push_back(n);
        }
        return out;
    }
};

TEST_F(Timers, NeverEarlyAndOncePerRetrievalHoweverLate) {
    HWND w = make("w");
    pump();
    record_only({WM_TIMER});
    ASSERT_EQ(WinStartTimer(hab, w, 7, 300), 7u);
    // 299: not yet. 300: due, the next at 600. 599: not yet. 600: due, the next at 900.
    // +5000: far too late, still just one. Then the period restarts from that delivery.
    EXPECT_EQ(ticks_after(w, 7, {299, 1, 299, 1, 5000, 299, 1}),
              (std::vector<int>{0, 1, 0, 1, 1, 0, 1}));
}

TEST_F(Timers, StopEndsTicksAndRestartResetsThePeriod) {
    HWND w = make("w");
    pump();
    record_only({WM_TIMER});
    WinStartTimer(hab, w, 1, 100);
    EXPECT_EQ(ticks_after(w, 1, {100}), std::vector<int>{1});
    host.advance(60);
    WinStartTimer(hab, w, 1, 100); // same window and id: restarted, due 100 ms from now
    EXPECT_EQ(ticks_after(w, 1, {40, 60}), (std::vector<int>{0, 1}));
    EXPECT_TRUE(WinStopTimer(hab, w, 1));
    EXPECT_EQ(ticks_after(w, 1, {1000}), std::vector<int>{0});
    EXPECT_FALSE(WinStopTimer(hab, w, 1));
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_TIMER);
}

TEST_F(Timers, TwoTimersComeEarliestDueFirst) {
    HWND w = make("w");
    pump();
    record_only({WM_TIMER});
    WinStartTimer(hab, w, 2, 50);
    WinStartTimer(hab, w, 1, 30);
    host.advance(100);
    pump();
    EXPECT_EQ(log(), (std::vector<Seen>{{"w", WM_TIMER, 1}, {"w", WM_TIMER, 2}}));
}

TEST_F(Timers, QueueTimerHasAnIdOfItsOwnAndNoWindow) {
    const ULONG id = WinStartTimer(hab, NULLHANDLE, 0, 20);
    EXPECT_GT(id, TID_USERMAX);
    host.advance(20);
    QMSG q;
    ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(q.hwnd, NULLHANDLE);
    EXPECT_EQ(ULONGFROMMP(q.mp1), id);
    EXPECT_TRUE(WinStopTimer(hab, NULLHANDLE, id));
}

TEST_F(Timers, TimersEndWithTheirWindow) {
    HWND w = make("w");
    HWND keep = make("keep");
    WinStartTimer(hab, w, 1, 10);
    WinStartTimer(hab, keep, 1, 10);
    WinDestroyWindow(w);
    host.advance(10);
    record_only({WM_TIMER});
    pump();
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"keep", WM_TIMER}}));
    EXPECT_FALSE(WinStopTimer(hab, w, 1));
}

TEST_F(Timers, BadArgumentsAreRefused) {
    HWND w = make("w");
    struct Case {
        HWND hwnd;
        ULONG id;
        ERRORID error;
    } cases[] = {
        {w, 0, PMERR_INVALID_TIMER},
        {w, TID_USERMAX + 1, PMERR_INVALID_TIMER},
        {0x8123'4567, 1, PMERR_INVALID_HWND},
        {HWND_DESKTOP, 1, PMERR_INVALID_HWND},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinStartTimer(hab, c.hwnd, c.id, 10), 0u);
        EXPECT_EQ(WinGetLastError(hab), c.error) << std::hex << c.hwnd << " " << c.id;
    }
}

// The loop waits for the next timer when nothing else is there; on the headless host the
// idle step is where time passes.
TEST_F(Timers, WinGetMsgWaitsForTheTimer) {
    HWND w = make("w");
    pump();
    WinStartTimer(hab, w, 3, 300);
    host.when_idle([&] { host.advance(300); });
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
    EXPECT_EQ(q.msg, WM_TIMER);
    EXPECT_EQ(ULONGFROMMP(q.mp1), 3u);
    EXPECT_EQ(host.idle_steps_left(), 0u);
    EXPECT_THROW(WinGetMsg(hab, &q, NULLHANDLE, 0, 0), pm::HeadlessStall);
}

} // namespace
