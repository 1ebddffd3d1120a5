// Focus and activation: the order of WM_SETFOCUS and WM_ACTIVATE, remembered focus per
// top-level window, and where focus goes when its window is hidden or destroyed.
#include "fixture.h"

#include <algorithm>
#include <vector>

using namespace coretest;

namespace {

// Gives each test the two frames and an empty log, so the tables below hold only what the test's
// own calls cause.
class Focus : public TwoFramesTest {
protected:
    void SetUp() override {
        TwoFramesTest::SetUp();
        // Has to follow the base SetUp: making the windows is logged as well, and record_only
        // discards those entries as it sets the filter.
        record_only({WM_SETFOCUS, WM_ACTIVATE});
    }
};

TEST_F(Focus, FirstFocusActivatesItsTopLevelWindow) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, edit1));
    // Nothing had the focus before, so no window is told of losing it and mp1 of WM_SETFOCUS is 0.
    // The frame becomes active before its child gets the focus.
    EXPECT_EQ(log(), (std::vector<Seen>{{"frame1", WM_ACTIVATE, TRUE, frame1},
                                        {"edit1", WM_SETFOCUS, 0, TRUE}}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), edit1);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame1);
}

TEST_F(Focus, MovingToAnotherTopLevelDeactivatesTheOldOneInBetween) {
    WinSetFocus(HWND_DESKTOP, edit1);
    clear_log();
    WinSetFocus(HWND_DESKTOP, edit2);
    // The old side finishes before the new side starts. In WM_SETFOCUS mp1 is the other window of
    // the exchange, so edit1 is told of edit2 and edit2 of edit1, and mp2 is TRUE only for the one
    // gaining the focus.
    EXPECT_EQ(log(), (std::vector<Seen>{{"edit1", WM_SETFOCUS, edit2, FALSE},
                                        {"frame1", WM_ACTIVATE, FALSE, frame1},
                                        {"frame2", WM_ACTIVATE, TRUE, frame2},
                                        {"edit2", WM_SETFOCUS, edit1, TRUE}}));
    EXPECT_EQ(host.active_window(), frame2);
    EXPECT_EQ(host.windows_top_first().front(), frame2) << "activation brings it to the top";
}

TEST_F(Focus, WithinOneTopLevelOnlyFocusMessages) {
    HWND other = make("other", frame1, WS_VISIBLE, {60, 0, 100, 50});
    WinSetFocus(HWND_DESKTOP, edit1);
    // Drops the activation of frame1 caused by the first focus call, so a WM_ACTIVATE in the log
    // could only come from the move between the two children.
    clear_log();
    WinSetFocus(HWND_DESKTOP, other);
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"edit1", WM_SETFOCUS}, {"other", WM_SETFOCUS}}));
}

TEST_F(Focus, ActivationRestoresTheFocusLastHeldThere) {
    WinSetFocus(HWND_DESKTOP, edit1);
    WinSetFocus(HWND_DESKTOP, edit2);
    // Each frame has now had the focus on its own child, so activating a frame alone must bring
    // back that child.
    WinSetActiveWindow(HWND_DESKTOP, frame1);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), edit1);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame1);
    WinSetActiveWindow(HWND_DESKTOP, frame2);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), edit2);
}

// Windows owned by a top-level window or by one of its children (a dialog owned by a frame's
// client, and one owned by that dialog) come up with it, above it and in their own order;
// other windows stay below, and come up with their own owner in turn.
TEST_F(Focus, ActivationBringsTheOwnedWindowsUpAbove) {
    HWND dialog = make("dialog", HWND_DESKTOP, WS_VISIBLE, {20, 20, 80, 80}, edit1);
    HWND nested = make("nested", HWND_DESKTOP, WS_VISIBLE, {30, 30, 60, 60}, dialog);
    HWND stranger = make("stranger", HWND_DESKTOP, WS_VISIBLE, {40, 40, 60, 60}, edit2);
    // Puts frame1 and its owned windows underneath first, so the later activation has to lift all
    // three.
    WinSetActiveWindow(HWND_DESKTOP, frame2);
    ASSERT_GE(host.windows_top_first().size(), 2u);
    ASSERT_EQ(host.windows_top_first()[0], stranger);
    ASSERT_EQ(host.windows_top_first()[1], frame2);
    WinSetActiveWindow(HWND_DESKTOP, frame1);
    const std::vector<pm::TopLevelId> expected{nested, dialog, frame1};
    const std::vector<pm::TopLevelId> order = host.windows_top_first();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<pm::TopLevelId>(order.begin(), order.begin() + 3), expected);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame1) << "the owned windows are not activated";
    // Counts places from the top, so a greater number is further down.
    const auto below = [&](HWND w) {
        return std::find(order.begin(), order.end(), w) - order.begin();
    };
    EXPECT_GT(below(stranger), below(frame1));
    EXPECT_GT(below(frame2), below(frame1));
}

TEST_F(Focus, ClickActivatesTheTopLevelUnderThePointer) {
    WinSetFocus(HWND_DESKTOP, edit1);
    clear_log();
    // edit2 covers desktop x 300 to 350 and y 0 to 50, so this point falls on frame2 at (100,
    // 100).
    host.click({400, 100}); // frame2, outside edit2
    pump();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame2);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frame2);
}

// Holds names instead of handles, because the table is built before the fixture has made its
// windows.
struct GoneCase {
    const char* name;
    bool destroy; // else hide
    const char* victim;
    const char* focus_after; // "" for none
};

class FocusWhenGone : public Focus, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(FocusWhenGone, FocusMovesSomewhereAlive) {
    const GoneCase& c = GetParam();
    std::map<std::string, HWND> by_name{
        {"frame1", frame1}, {"edit1", edit1}, {"frame2", frame2}, {"edit2", edit2}};
    // Leaves edit2 remembered in frame2, and edit1 with the focus in the active frame1. That is
    // why losing frame1 leads to edit2 and not to frame2 itself.
    WinSetFocus(HWND_DESKTOP, edit2);
    WinSetFocus(HWND_DESKTOP, edit1);
    const HWND victim = by_name[c.victim];
    if (c.destroy)
        WinDestroyWindow(victim);
    else
        WinShowWindow(victim, FALSE);
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    EXPECT_EQ(focus ? name_of(focus) : "", c.focus_after) << c.name;
    if (focus) {
        EXPECT_TRUE(WinIsWindow(hab, focus));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusWhenGone,
    ::testing::Values(GoneCase{"destroyed child gives it to its parent", true, "edit1", "frame1"},
                      GoneCase{"hidden child gives it to its parent", false, "edit1", "frame1"},
                      GoneCase{"destroyed frame activates the next one", true, "frame1", "edit2"},
                      GoneCase{"hidden frame activates the next one", false, "frame1", "edit2"},
                      GoneCase{"other frame gone leaves focus alone", true, "frame2", "edit1"}),
    CaseName{});

TEST_F(Focus, BadHandlesAreRefused) {
    EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, 0x8000'7777));
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_HWND);
    EXPECT_FALSE(WinSetFocus(edit1, edit1)) << "the first argument must be the desktop";
    EXPECT_FALSE(WinSetActiveWindow(HWND_DESKTOP, HWND_OBJECT));
    // NULLHANDLE is no bad handle here: the call succeeds and leaves no window with the focus.
    EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, NULLHANDLE));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);
}

} // namespace
