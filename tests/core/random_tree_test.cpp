// A long seeded run of random tree operations (create, destroy, reparent, move, show, focus,
// post, destroy from inside a message) checked after every step against the tree's invariants.
#include "fixture.h"

#include <algorithm>
#include <random>

using namespace coretest;

namespace {

// Applies random operations to a growing set of windows and checks the whole tree after each one.
// The test records each window it makes in made_, picks its targets from those alive() still
// finds, and calls check_invariants() whether or not the operation succeeded. Random requests may
// be refused, so their results are ignored. What counts is that the tree, the input state and the
// host still agree.
class RandomTree : public CoreTest {
protected:
    std::vector<HWND> alive() const {
        std::vector<HWND> out;
        for (HWND h : made_)
            if (WinIsWindow(hab, h))
                out.push_back(h);
        return out;
    }

    // Links are consistent both ways, input state names live windows, and the host knows
    // exactly the live top-level windows.
    void check_invariants(int step) {
        // QW_PARENT gives the desktop's real handle, so the comparisons below need that one and
        // not the constant HWND_DESKTOP.
        const HWND desktop = WinQueryDesktopWindow(hab, 0);
        for (HWND h : made_) {
            if (!WinIsWindow(hab, h)) {
                // A destroyed window must not leave its host window behind.
                ASSERT_EQ(host.window(h), nullptr) << "step " << step;
                continue;
            }
            const HWND parent = WinQueryWindow(h, QW_PARENT);
            ASSERT_TRUE(WinIsWindow(hab, parent)) << "step " << step;
            bool listed = false;
            // Walks all siblings of h from the top. Each must be alive and name the same parent,
            // and h itself must turn up among them.
            for (HWND c = WinQueryWindow(parent, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT)) {
                ASSERT_TRUE(WinIsWindow(hab, c)) << "step " << step;
                ASSERT_EQ(WinQueryWindow(c, QW_PARENT), parent) << "step " << step;
                listed = listed || c == h;
            }
            ASSERT_TRUE(listed) << "step " << step;
            // Checks both directions: a top-level window must have a host window, and a child must
            // not.
            ASSERT_EQ(host.window(h) != nullptr, parent == desktop) << "step " << step;
            const HWND owner = WinQueryWindow(h, QW_OWNER);
            ASSERT_TRUE(owner == NULLHANDLE || WinIsWindow(hab, owner)) << "step " << step;
        }
        for (HWND h : {WinQueryFocus(HWND_DESKTOP), WinQueryActiveWindow(HWND_DESKTOP),
                       WinQueryCapture(HWND_DESKTOP)})
            ASSERT_TRUE(h == NULLHANDLE || WinIsWindow(hab, h)) << "step " << step;
        const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
        if (active) {
            ASSERT_EQ(WinQueryWindow(active, QW_PARENT), desktop) << "step " << step;
        }
    }

    // Entries are not removed when their windows die, so dead handles go on being checked as well.
    std::vector<HWND> made_;
};

TEST_F(RandomTree, InvariantsHoldThroughAThousandRandomSteps) {
    // The fixed seed makes a failure repeatable with the same standard library. The step number in
    // the messages tells where to look.
    std::mt19937 rng(20261222);
    // The list must not be empty, or size() - 1 would wrap. The choice of op below guarantees this
    // by forcing a creation when nothing is alive.
    auto pick = [&](const std::vector<HWND>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Some windows destroy themselves when they receive WM_USER.
    on(WM_USER, [&](HWND self, ULONG, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        // Posts carry 0 or 1, so about half of them destroy their receiver while it is handling
        // the message.
        if (LONGFROMMP(mp1) == 1)
            WinDestroyWindow(self);
        return MRFROMLONG(0);
    });
    for (int step = 0; step < 1000; ++step) {
        const std::vector<HWND> live = alive();
        // The range must match the case labels 0 to 8. A new operation needs both a label and a
        // larger number here.
        const int op = live.empty() ? 0 : roll(9);
        switch (op) {
        case 0: {
            const HWND parent = live.empty() || roll(3) == 0 ? HWND_DESKTOP : pick(live);
            const HWND owner = live.empty() || roll(2) ? NULLHANDLE : pick(live);
            const HWND h = make("w" + std::to_string(step), parent, roll(2) ? WS_VISIBLE : 0,
                                {roll(50), roll(50), 60, 60}, owner);
            // Creation may give no window, and a null handle must not get into the list.
            if (h)
                made_.push_back(h);
            break;
        }
        case 1: WinDestroyWindow(pick(live)); break;
        case 2: WinSetParent(pick(live), roll(2) ? HWND_DESKTOP : pick(live), TRUE); break;
        case 3:
            WinSetWindowPos(pick(live), roll(2) ? HWND_TOP : HWND_BOTTOM, roll(200), roll(200),
                            roll(100), roll(100), SWP_MOVE | SWP_SIZE | SWP_ZORDER);
            break;
        case 4: WinShowWindow(pick(live), roll(2)); break;
        case 5: WinSetFocus(HWND_DESKTOP, pick(live)); break;
        case 6: WinPostMsg(pick(live), WM_USER, MPFROMLONG(roll(2)), 0); break;
        case 7: WinSetCapture(HWND_DESKTOP, pick(live)); break;
        case 8: host.click({roll(300), roll(300)}); break;
        }
        // Pumping in only about one step of four lets messages pile up, so some are still queued
        // when their window is destroyed or moved to another parent.
        if (roll(4) == 0)
            pump();
        check_invariants(step);
        // A failed ASSERT leaves only check_invariants(), not this test, so the loop has to stop
        // itself.
        if (HasFatalFailure())
            return;
    }
    // Works off what the last steps left queued, then checks once more under step 1000, one past
    // the loop's last.
    pump();
    check_invariants(1000);
    // The run did exercise the tree: many windows made, many of them gone again.
    EXPECT_GT(made_.size(), 80u);
    EXPECT_LT(alive().size(), made_.size() / 2);
}

} // namespace
