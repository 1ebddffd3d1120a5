// WinSetWindowPos and friends: the messages in order, z-order, minimize/maximize/restore,
// what becomes invalid, and what the host learns of top-level windows.
#include "fixture.h"

using namespace coretest;

namespace {

// Drives window positioning from three sides: the messages a call sends, the geometry and z-order
// the queries report afterwards, and the window the test host keeps for each top-level one. A test
// makes its windows, sets what is recorded, makes the call under test and then compares the log or
// the queried state. Rectangles given to make() and to the host are edges (left, bottom, right,
// top), while SWP holds a position and a size. {10, 10, 650, 490} therefore reads back as 10, 10,
// 640, 480.
class Position : public CoreTest {
protected:
    // Gives x, y, width and height, not edges. The SWP starts zeroed because the query's result is
    // not checked here.
    static std::vector<LONG> rect_of(HWND w) {
        SWP swp{};
        WinQueryWindowPos(w, &swp);
        return {swp.x, swp.y, swp.cx, swp.cy};
    }
};

// Only these are recorded in the sequence cases. No case expects WM_MOVE, WM_MINMAXFRAME,
// WM_ACTIVATE or WM_SETFOCUS, so one that arrives uninvited fails the exact comparison.
const std::set<ULONG> kPosMessages = {
    WM_ADJUSTWINDOWPOS, WM_SHOW,     WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE,
    WM_MINMAXFRAME,     WM_ACTIVATE, WM_SETFOCUS};

struct PosCase {
    const char* name;
    ULONG style; // of the window before the call
    // The other arguments of the call are the same in each case, so these flags alone decide which
    // of them take effect.
    ULONG fl;
    std::vector<SeenMsg> expected;
};

class PositionSequences : public Position, public ::testing::WithParamInterface<PosCase> {};

TEST_P(PositionSequences, MessagesComeInPmOrder) {
    const PosCase& c = GetParam();
    HWND parent = make("parent", HWND_DESKTOP, WS_VISIBLE, {0, 0, 500, 500});
    // The window starts at 10, 10 and is 100 by 50. The call below names 20, 30 and 200 by 100, so
    // a case with SWP_MOVE or SWP_SIZE asks for a real change.
    HWND w = make("w", parent, c.style, {10, 10, 110, 60});
    // Creation and the first paint are worked off before recording is narrowed, so that the list
    // holds only what the call itself causes.
    pump();
    record_only(kPosMessages);
    ASSERT_TRUE(WinSetWindowPos(w, HWND_TOP, 20, 30, 200, 100, c.fl));
    EXPECT_EQ(msgs(), c.expected) << c.name;
}

// WM_ADJUSTWINDOWPOS comes first, and only where a move or size is asked for without SWP_NOADJUST.
// WM_SHOW precedes WM_WINDOWPOSCHANGED, and WM_SIZE comes last. A z-order request is reported even
// when the window is on top already, whereas showing a visible window sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionSequences,
    ::testing::Values(
        PosCase{"size",
                WS_VISIBLE,
                SWP_SIZE,
                {{"w", WM_ADJUSTWINDOWPOS}, {"w", WM_WINDOWPOSCHANGED}, {"w", WM_SIZE}}},
        PosCase{"move without CS_MOVENOTIFY",
                WS_VISIBLE,
                SWP_MOVE,
                {{"w", WM_ADJUSTWINDOWPOS}, {"w", WM_WINDOWPOSCHANGED}}},
        PosCase{"no adjust",
                WS_VISIBLE,
                SWP_SIZE | SWP_MOVE | SWP_NOADJUST,
                {{"w", WM_WINDOWPOSCHANGED}, {"w", WM_SIZE}}},
        PosCase{"show and size",
                0,
                SWP_SHOW | SWP_SIZE,
                {{"w", WM_ADJUSTWINDOWPOS},
                 {"w", WM_SHOW},
                 {"w", WM_WINDOWPOSCHANGED},
                 {"w", WM_SIZE}}},
        PosCase{"hide", WS_VISIBLE, SWP_HIDE, {{"w", WM_SHOW}, {"w", WM_WINDOWPOSCHANGED}}},
        PosCase{"show when shown changes nothing", WS_VISIBLE, SWP_SHOW, {}},
        PosCase{"zorder alone on the top window",
                WS_VISIBLE,
                SWP_ZORDER,
                {{"w", WM_WINDOWPOSCHANGED}}}),
    CaseName{});

// The window is 100 by 50 and 30 by 40 is asked for. The handler raises the width to 80 and leaves
// the height, so WM_SIZE carries 100, 50 as the old size and 80, 40 as the new one.
TEST_F(Position, SizeCarriesOldAndNewAndAdjustCanChangeIt) {
    HWND w = make("w", HWND_DESKTOP, WS_VISIBLE, {0, 0, 100, 50});
    on("w", WM_ADJUSTWINDOWPOS, [](HWND, ULONG, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        // mp1 points to the SWP the call goes on to use, so writing through it changes the
        // resulting size.
        auto* swp = static_cast<PSWP>(mp1);
        swp->cx = std::max<LONG>(swp->cx, 80); // a minimum width, as a frame keeps one
        return MRFROMLONG(0);
    });
    record_only({WM_SIZE});
    WinSetWindowPos(w, NULLHANDLE, 0, 0, 30, 40, SWP_SIZE);
    EXPECT_EQ(log(), (std::vector<Seen>{{"w", WM_SIZE, U2(100, 50), U2(80, 40)}}));
    EXPECT_EQ(rect_of(w), (std::vector<LONG>{0, 0, 80, 40}));
}

TEST_F(Position, WindowPosChangedCarriesNewThenOld) {
    HWND w = make("w", HWND_DESKTOP, WS_VISIBLE, {1, 2, 11, 22});
    std::vector<LONG> seen;
    on("w", WM_WINDOWPOSCHANGED, [&](HWND, ULONG, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        // mp1 points to two SWPs in a row: the new position first, the old one after it.
        const SWP* s = static_cast<const SWP*>(mp1);
        // The values are copied out while the message is being handled, so the check after the
        // call does not depend on how long that array lives.
        seen = {s[0].x, s[0].y, s[0].cx, s[0].cy, s[1].x, s[1].y, s[1].cx, s[1].cy};
        return std::nullopt;
    });
    WinSetWindowPos(w, NULLHANDLE, 5, 6, 7, 8, SWP_MOVE | SWP_SIZE);
    EXPECT_EQ(seen, (std::vector<LONG>{5, 6, 7, 8, 1, 2, 10, 20}));
}

TEST_F(Position, MoveNotifyClassGetsMove) {
    // The class must exist before make() names it. It shares the recording procedure, so the style
    // CS_MOVENOTIFY is what sets it apart from the "move without CS_MOVENOTIFY" case above, which
    // gets no WM_MOVE.
    WinRegisterClass(hab, "Mover", record_proc, CS_MOVENOTIFY, 0);
    HWND w = make("w", HWND_DESKTOP, WS_VISIBLE, {0, 0, 10, 10}, 0, 0, "Mover");
    record_only({WM_MOVE, WM_SIZE});
    // The zero width and height are ignored without SWP_SIZE, so no WM_SIZE is expected.
    WinSetWindowPos(w, NULLHANDLE, 3, 3, 0, 0, SWP_MOVE);
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"w", WM_MOVE}}));
}

TEST_F(Position, ZOrderAmongSiblings) {
    HWND parent = make("parent");
    HWND a = make("a", parent);
    HWND b = make("b", parent);
    HWND c = make("c", parent); // made last: on top. Order now c, b, a.
    // Walks the children from the topmost down until QW_NEXT gives no window, so the first name in
    // the list is the window on top.
    auto order = [&] {
        std::vector<std::string> out;
        for (HWND h = WinQueryWindow(parent, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
            out.push_back(name_of(h));
        return out;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"c", "b", "a"}));
    WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "c", "b"}));
    // A sibling's handle as second argument puts the window directly behind that sibling: a, c, b
    // becomes c, b, a.
    WinSetWindowPos(a, b, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_EQ(order(), (std::vector<std::string>{"c", "b", "a"}));
    WinSetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_EQ(order(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(WinQueryWindow(parent, QW_BOTTOM), c);
    EXPECT_EQ(WinQueryWindow(b, QW_PREV), NULLHANDLE);
    // This window is not a child of the same parent, so a cannot be placed behind it and the call
    // is refused.
    HWND stranger = make("stranger");
    EXPECT_FALSE(WinSetWindowPos(a, stranger, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_HWND);
}

TEST_F(Position, MaximizeFillsTheParentAndRestoreReturns) {
    HWND w = make("w", HWND_DESKTOP, WS_VISIBLE, {10, 10, 650, 490});
    record_only({WM_MINMAXFRAME, WM_SIZE});
    ASSERT_TRUE(WinSetWindowPos(w, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE));
    EXPECT_EQ(rect_of(w), (std::vector<LONG>{0, 0, 1024, 768}));
    EXPECT_TRUE(WinQueryWindowULong(w, QWL_STYLE) & WS_MAXIMIZED);
    SWP swp;
    WinQueryWindowPos(w, &swp);
    EXPECT_TRUE(swp.fl & SWP_MAXIMIZE);
    // The size from before maximizing is kept in the window words: 650 - 10 = 640.
    EXPECT_EQ(WinQueryWindowUShort(w, QWS_CXRESTORE), 640);
    // The zeros passed here are not used. The rectangle comes from the saved restore values.
    ASSERT_TRUE(WinSetWindowPos(w, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
    EXPECT_EQ(rect_of(w), (std::vector<LONG>{10, 10, 640, 480}));
    EXPECT_FALSE(WinQueryWindowULong(w, QWL_STYLE) & (WS_MAXIMIZED | WS_MINIMIZED));
    EXPECT_EQ(msgs(),
              (std::vector<SeenMsg>{
                  {"w", WM_MINMAXFRAME}, {"w", WM_SIZE}, {"w", WM_MINMAXFRAME}, {"w", WM_SIZE}}));
    ASSERT_TRUE(WinSetWindowPos(w, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE));
    EXPECT_TRUE(WinQueryWindowULong(w, QWL_STYLE) & WS_MINIMIZED);
    // Minimizing saves the position again, so the restore words still give the normal place, not
    // the minimized one.
    EXPECT_EQ(WinQueryWindowUShort(w, QWS_XRESTORE), 10);
}

TEST_F(Position, ShowingAndMovingInvalidateWhatMustBeDrawnAgain) {
    HWND parent = make("parent", HWND_DESKTOP, WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 300, 300});
    HWND child = make("child", parent, 0, {10, 10, 60, 60});
    pump();
    RECTL r;
    // The child is still hidden and the pump has painted the parent, so nothing is invalid at the
    // start.
    EXPECT_FALSE(WinQueryUpdateRect(parent, &r));
    WinShowWindow(child, TRUE);
    // Update rectangles are in the window's own coordinates: the child at 10 to 60 is invalid from
    // 0 to 50.
    ASSERT_TRUE(WinQueryUpdateRect(child, &r));
    EXPECT_EQ((std::vector<LONG>{r.xLeft, r.yBottom, r.xRight, r.yTop}),
              (std::vector<LONG>{0, 0, 50, 50}));
    pump();
    // The child leaves 10, 10 to 60, 60 of the parent uncovered. That area must be drawn by the
    // parent even though it clips its children, because the child no longer covers it.
    WinSetWindowPos(child, NULLHANDLE, 100, 100, 0, 0, SWP_MOVE);
    ASSERT_TRUE(WinQueryUpdateRect(parent, &r)) << "the parent draws where the child was";
    EXPECT_EQ((std::vector<LONG>{r.xLeft, r.yBottom, r.xRight, r.yTop}),
              (std::vector<LONG>{10, 10, 60, 60}));
    record_only({WM_PAINT});
    pump();
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"parent", WM_PAINT}, {"child", WM_PAINT}}))
        << "parents paint before their children";
}

TEST_F(Position, InvalidationFollowsClipChildren) {
    HWND clip = make("clip", HWND_DESKTOP, WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100});
    HWND clip_child = make("clip_child", clip, WS_VISIBLE, {0, 0, 50, 50});
    HWND plain = make("plain", HWND_DESKTOP, WS_VISIBLE, {0, 0, 100, 100});
    HWND plain_child = make("plain_child", plain, WS_VISIBLE, {0, 0, 50, 50});
    pump();
    RECTL r;
    // FALSE does not ask for children. The child of plain is invalidated all the same, since its
    // parent draws over it without WS_CLIPCHILDREN.
    for (HWND h : {clip, plain})
        WinInvalidateRect(h, nullptr, FALSE);
    EXPECT_FALSE(WinQueryUpdateRect(clip_child, &r)) << "WS_CLIPCHILDREN keeps the child valid";
    EXPECT_TRUE(WinQueryUpdateRect(plain_child, &r));
    // Painting clears the update areas, so the next check can only see what the call with TRUE
    // invalidates.
    pump();
    WinInvalidateRect(clip, nullptr, TRUE);
    EXPECT_TRUE(WinQueryUpdateRect(clip_child, &r)) << "unless children are asked for";
    // TRUE makes the child valid along with its parent.
    WinValidateRect(clip, nullptr, TRUE);
    EXPECT_FALSE(WinQueryUpdateRect(clip_child, &r));
    EXPECT_FALSE(WinQueryUpdateRect(clip, &r));
}

TEST_F(Position, HostFollowsTopLevelWindows) {
    HWND w = make("w", HWND_DESKTOP, 0, {0, 0, 10, 10});
    // The host window exists from creation on, even while the window is hidden.
    ASSERT_NE(host.window(w), nullptr);
    EXPECT_FALSE(host.window(w)->shown);
    WinSetWindowPos(w, NULLHANDLE, 10, 10, 640, 480, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    EXPECT_EQ(SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE, 0x8Bu);
    EXPECT_TRUE(host.window(w)->shown);
    // The host keeps edges: 10 + 640 = 650 and 10 + 480 = 490.
    EXPECT_EQ(host.window(w)->rect, (pm::Rect{10, 10, 650, 490}));
    EXPECT_EQ(host.active_window(), w);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), w);
    // The host moves the window itself (the user dragged it): pm follows with WM_SIZE.
    record_only({WM_SIZE});
    // The host is given edges too, so the new size is 320 - 20 = 300 by 220 - 20 = 200.
    host.move_window(w, {20, 20, 320, 220});
    pump();
    EXPECT_EQ(log(), (std::vector<Seen>{{"w", WM_SIZE, U2(640, 480), U2(300, 200)}}));
    EXPECT_EQ(rect_of(w), (std::vector<LONG>{20, 20, 300, 200}));
    WinDestroyWindow(w);
    EXPECT_EQ(host.window(w), nullptr);
}

TEST_F(Position, MapPointsAndWindowFromPoint) {
    HWND top = make("top", HWND_DESKTOP, WS_VISIBLE, {100, 100, 400, 400});
    HWND child = make("child", top, WS_VISIBLE, {10, 20, 110, 120});
    HWND hidden = make("hidden", top, 0, {0, 0, 300, 300});
    (void)hidden;
    POINTL p{5, 5};
    // The point is changed in place, adding the origin of each level: 5, 5 plus 10, 20 plus 100,
    // 100 gives 115, 125.
    WinMapWindowPoints(child, HWND_DESKTOP, &p, 1);
    EXPECT_EQ((std::vector<LONG>{p.x, p.y}), (std::vector<LONG>{115, 125}));
    // Going down to top subtracts its origin and leaves 15, 25, which lies inside child.
    WinMapWindowPoints(HWND_DESKTOP, top, &p, 1);
    EXPECT_EQ((std::vector<LONG>{p.x, p.y}), (std::vector<LONG>{15, 25}));
    EXPECT_EQ(WinWindowFromPoint(top, &p, TRUE), child);
    // This point is outside child but inside hidden, which was made last and would be hit first if
    // it counted.
    POINTL outside_child{200, 200};
    EXPECT_EQ(WinWindowFromPoint(top, &outside_child, TRUE), top) << "hidden windows don't count";
    POINTL desktop_pt{115, 125};
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &desktop_pt, TRUE), child);
    // With FALSE the search stops at the desktop's immediate children, so the same point gives
    // top.
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &desktop_pt, FALSE), top);
    // top is 300 by 300, so this point misses it, and the result is no window instead of top
    // itself.
    POINTL beyond{500, 500};
    EXPECT_EQ(WinWindowFromPoint(top, &beyond, TRUE), NULLHANDLE);
    EXPECT_TRUE(WinIsChild(child, top));
    EXPECT_FALSE(WinIsChild(top, child));
    EXPECT_EQ(WinQueryWindow(top, QW_PARENT), WinQueryDesktopWindow(hab, 0));
}

} // namespace

namespace {

TEST_F(Position, ReparentingMovesATopLevelWindowInAndOutOfTheHost) {
    HWND frame = make("frame", HWND_DESKTOP, WS_VISIBLE, {0, 0, 300, 300});
    HWND w = make("w", HWND_DESKTOP, WS_VISIBLE, {10, 10, 60, 60});
    ASSERT_NE(host.window(w), nullptr);
    ASSERT_TRUE(WinSetParent(w, frame, TRUE));
    EXPECT_EQ(host.window(w), nullptr) << "a child has no host window of its own";
    EXPECT_EQ(WinQueryWindow(w, QW_PARENT), frame);
    EXPECT_TRUE(WinIsChild(w, frame));
    RECTL r;
    // The new parent's area has to show the window, so it is invalid right after the call, without
    // a pump.
    EXPECT_TRUE(WinQueryUpdateRect(w, &r)) << "drawn anew in its new place";
    // Allowing this would make a cycle of parents, as frame is already the parent of w.
    EXPECT_FALSE(WinSetParent(frame, w, TRUE)) << "a window cannot go below its own child";
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_PARAMETER);
    ASSERT_TRUE(WinSetParent(w, HWND_DESKTOP, TRUE));
    ASSERT_NE(host.window(w), nullptr);
    EXPECT_TRUE(host.window(w)->shown);
}

} // namespace

namespace {

TEST_F(Position, MultWindowPosAppliesEveryEntryAndReportsABadOne) {
    HWND a = make("a", HWND_DESKTOP, WS_VISIBLE, {0, 0, 10, 10});
    HWND b = make("b", HWND_DESKTOP, WS_VISIBLE, {0, 0, 10, 10});
    // SWP lists height before width and y before x. The first entry therefore means 30 wide and 20
    // high at 6, 5.
    const SWP list[] = {
        {SWP_MOVE | SWP_SIZE, 20, 30, 5, 6, NULLHANDLE, a, 0, 0},
        {SWP_MOVE, 0, 0, 1, 2, NULLHANDLE, 0x8000'4444, 0, 0},
        {SWP_SIZE | SWP_HIDE, 7, 8, 0, 0, NULLHANDLE, b, 0, 0},
    };
    // The bad handle in the middle makes the whole call report failure, but the third entry is
    // still carried out: b gets 8 by 7 and is hidden.
    EXPECT_FALSE(WinSetMultWindowPos(hab, list, 3));
    EXPECT_EQ(rect_of(a), (std::vector<LONG>{6, 5, 30, 20}));
    EXPECT_EQ(rect_of(b), (std::vector<LONG>{0, 0, 8, 7}));
    EXPECT_FALSE(WinIsWindowVisible(b));
    // A count of 1 stops before the bad entry, so the same list now succeeds.
    EXPECT_TRUE(WinSetMultWindowPos(hab, list, 1));
}

} // namespace

namespace {

// An absurd position or size is kept within what a window can be drawn at: a top-level
// window's surface is as big as the window, so 100000 x 100000 would ask for 40 GB.
TEST_F(Position, AbsurdPositionsAndSizesAreClampedOnEveryPath) {
    HWND top = make("top", HWND_DESKTOP, WS_VISIBLE, {0, 0, 100, 100});
    // Coordinates are held to -32768 to 32767 and sizes to at most 8192, so 2000000000 becomes
    // 32767 and 100000 becomes 8192.
    ASSERT_TRUE(WinSetWindowPos(top, NULLHANDLE, 2000000000, -2000000000, 100000, 0x7FFFFFFF,
                                SWP_MOVE | SWP_SIZE));
    pump();
    EXPECT_EQ(rect_of(top), (std::vector<LONG>{32767, -32768, 8192, 8192}));
    // A negative size becomes 0. The position stays as it was because SWP_MOVE is not given.
    ASSERT_TRUE(WinSetWindowPos(top, NULLHANDLE, 0, 0, -5, -5, SWP_SIZE));
    EXPECT_EQ(rect_of(top), (std::vector<LONG>{32767, -32768, 0, 0}));

    // Creation must apply the same limits as a later move: -100000 becomes -32768 and the huge
    // width 8192, while 5 and 70 are in range and stay.
    HWND child = WinCreateWindow(top, "Rec", "child", WS_VISIBLE, -100000, 5, 0x7FFFFFFF, 70, top,
                                 HWND_TOP, 7, nullptr, nullptr);
    ASSERT_NE(child, NULLHANDLE);
    EXPECT_EQ(rect_of(child), (std::vector<LONG>{-32768, 5, 8192, 70}));
}

} // namespace
