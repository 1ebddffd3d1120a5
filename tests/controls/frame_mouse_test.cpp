// The frame under the user's hands, through the headless host: moving by the title bar,
// sizing by the border with the matching pointers, the min/max buttons, closing.
#include "pm_session.h"

namespace pm::testing {
namespace {

// Turns position and size into the edge form the host uses. The position is relative to the
// parent, so for a frame on the desktop the result is in desktop coordinates.
Rect rect_of(HWND hwnd) {
    SWP s{};
    WinQueryWindowPos(hwnd, &s);
    return Rect::from_size(s.x, s.y, s.cx, s.cy);
}

// A 400 x 300 product frame at (100, 100): sizing border 4, title row 22 at the top.
class FrameMouse : public PmSession {
protected:
    void SetUp() override {
        ULONG flags = 0xC83F;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kRecorderClass, "Title", 0, NULLHANDLE,
                                    10, &client_);
        WinSetWindowPos(frame_, NULLHANDLE, 100, 100, 400, 300,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        pump();
        // Cleared after the pump, so that messages from creating, sizing and activating the frame
        // do not appear in what a test later counts.
        received().clear();
    }
    HWND control(USHORT id) { return WinWindowFromID(frame_, id); }
    ULONG style() { return WinQueryWindowULong(frame_, QWL_STYLE); }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
};

TEST_F(FrameMouse, ActivationGivesTheClientTheFocus) {
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
    // A second top-level window that can take the activation away, so the frame loses it and gains
    // it again.
    const HWND other = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "", WS_VISIBLE, 0, 0, 10, 10,
                                       NULLHANDLE, HWND_TOP, 2, nullptr, nullptr);
    WinSetActiveWindow(HWND_DESKTOP, other);
    WinSetActiveWindow(HWND_DESKTOP, frame_);
    std::vector<BOOL> client_heard; // the frame passes WM_ACTIVATE on to its client
    // The other window is of the recorder class too and hears its own WM_ACTIVATE, so the records
    // are filtered by window.
    for (const Received& r : received(WM_ACTIVATE))
        if (r.hwnd == client_)
            client_heard.push_back(BOOL(LONGFROMMP(r.mp1)));
    EXPECT_EQ(client_heard, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
}

TEST_F(FrameMouse, DraggingTheTitleBarMovesTheFrame) {
    const Point from = on_screen(control(FID_TITLEBAR), 50, 10);
    host_.move_mouse(from);
    host_.press_button();
    // y grows upward, so -5 moves the frame down, from 100 to 95. The button is still pressed: the
    // frame is expected to follow during the drag, not only at its end.
    host_.move_mouse({from.x + 10, from.y - 5});
    pump();
    EXPECT_EQ(host_.pointer(), PointerShape::Move);
    EXPECT_EQ(rect_of(frame_), Rect::from_size(110, 95, 400, 300));
    // The offset counts from the press point and not from the last move: 100 + 30 = 130 and 100 -
    // 20 = 80.
    host_.move_mouse({from.x + 30, from.y - 20});
    host_.release_button();
    pump();
    EXPECT_EQ(rect_of(frame_), Rect::from_size(130, 80, 400, 300));
    EXPECT_EQ(host_.window(frame_)->rect, Rect::from_size(130, 80, 400, 300)) << "the host follows";
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    // Moves after the release leave the frame where it is.
    host_.move_mouse({from.x + 100, from.y});
    pump();
    EXPECT_EQ(rect_of(frame_), Rect::from_size(130, 80, 400, 300));
}

// Edge cases drag a little across their axis too, and that part must have no effect: the right
// edge dragged by {20, 7} changes the width to 420 and leaves the height at 300.
struct BorderCase {
    const char* name;
    Point at;           // frame coordinates, on the border
    PointerShape shape; // shown while the pointer is there
    Point by;           // the drag
    // The edge or corner opposite the grip stays put. The bottom edge dragged by -30 gives y = 70
    // and height 330, so the top remains at 400.
    Rect after;         // the frame's rectangle after it
};

// A corner reaches along the sides beyond the border's thickness: {390, 299} is ten from the right
// edge and still sizes both ways. In the last case the left edge moved by 390 would leave a width
// of 10; the width stops at 100 and the right edge stays at 500, so x becomes 400.
const BorderCase kBorders[] = {
    {"right edge", {398, 150}, PointerShape::SizeWE, {20, 7}, Rect::from_size(100, 100, 420, 300)},
    {"left edge", {1, 150}, PointerShape::SizeWE, {-10, 7}, Rect::from_size(90, 100, 410, 300)},
    {"top edge", {200, 298}, PointerShape::SizeNS, {7, 10}, Rect::from_size(100, 100, 400, 310)},
    {"bottom edge", {200, 2}, PointerShape::SizeNS, {7, -30}, Rect::from_size(100, 70, 400, 330)},
    {"bottom right corner",
     {398, 1},
     PointerShape::SizeNWSE,
     {50, -40},
     Rect::from_size(100, 60, 450, 340)},
    {"top left corner",
     {1, 297},
     PointerShape::SizeNWSE,
     {-5, 5},
     Rect::from_size(95, 100, 405, 305)},
    {"top right corner, along the top",
     {390, 299},
     PointerShape::SizeNESW,
     {10, 10},
     Rect::from_size(100, 100, 410, 310)},
    {"bottom left corner, along the side",
     {0, 10},
     PointerShape::SizeNESW,
     {-10, -10},
     Rect::from_size(90, 90, 410, 310)},
    {"never smaller than the least size",
     {1, 150},
     PointerShape::SizeWE,
     {390, 0},
     Rect::from_size(400, 100, 100, 300)},
};

TEST_F(FrameMouse, DraggingTheBorderSizesTheFrame) {
    for (const BorderCase& c : kBorders) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same rectangle, since the drag before it has changed the
        // frame.
        WinSetWindowPos(frame_, NULLHANDLE, 100, 100, 400, 300, SWP_SIZE | SWP_MOVE);
        const Point at = on_screen(frame_, c.at.x, c.at.y);
        // The shape is checked with no button down first, then again after the drag.
        host_.move_mouse(at);
        pump();
        EXPECT_EQ(host_.pointer(), c.shape);
        host_.drag(at, {at.x + c.by.x, at.y + c.by.y});
        pump();
        EXPECT_EQ(rect_of(frame_), c.after);
        EXPECT_EQ(host_.pointer(), c.shape) << "the pointer keeps its shape to the end";
    }
}

TEST_F(FrameMouse, TheClientFollowsASize) {
    // The right edge moves by 50, so the client grows from 400 - 8 = 392 to 442.
    host_.drag(on_screen(frame_, 398, 150), on_screen(frame_, 448, 150));
    pump();
    SWP s{};
    WinQueryWindowPos(client_, &s);
    EXPECT_EQ(s.cx, 442);
    const std::vector<Received> sizes = received(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    // The last WM_SIZE has to be the client's, with the new width in the low word of its second
    // parameter.
    EXPECT_EQ(sizes.back().hwnd, client_);
    EXPECT_EQ(SHORT1FROMMP(sizes.back().mp2), 442);
}

TEST_F(FrameMouse, InsideTheClientThePointerIsAnArrow) {
    // Starts on the border so that the pointer has a sizing shape first; the arrow then proves
    // that entering the client changes it.
    host_.move_mouse(on_screen(frame_, 398, 150));
    pump();
    host_.move_mouse(on_screen(client_, 100, 100));
    pump();
    EXPECT_EQ(host_.pointer(), PointerShape::Arrow);
}

TEST_F(FrameMouse, MaximizeRestoreMinimize) {
    const HWND minmax = control(FID_MINMAX);
    // The control is 40 wide with 20 for each button, so x = 30 falls in the right one and x = 10
    // in the left one.
    host_.click(on_screen(minmax, 30, 11)); // the maximize button, the right one
    pump();
    EXPECT_TRUE(style() & WS_MAXIMIZED);
    EXPECT_EQ(rect_of(frame_), Rect::from_size(0, 0, 1024, 768));
    // The restore words keep the rectangle from before the maximize, and the restore below returns
    // to it.
    EXPECT_EQ(WinQueryWindowUShort(frame_, QWS_XRESTORE), 100);
    EXPECT_EQ(WinQueryWindowUShort(frame_, QWS_CYRESTORE), 300);

    // The screen point is worked out anew because the control has moved with the maximized frame.
    host_.click(on_screen(minmax, 30, 11)); // now the restore button
    pump();
    EXPECT_FALSE(style() & (WS_MAXIMIZED | WS_MINIMIZED));
    EXPECT_EQ(rect_of(frame_), Rect::from_size(100, 100, 400, 300));

    host_.click(on_screen(minmax, 10, 11)); // minimize
    pump();
    EXPECT_TRUE(style() & WS_MINIMIZED);
    EXPECT_FALSE(WinIsWindowVisible(client_));
    EXPECT_TRUE(WinIsWindowVisible(frame_)) << "a minimized frame shows as its icon";
    // All four words are checked after the minimize, because the double-click on the icon has to
    // bring back exactly this rectangle.
    EXPECT_EQ(WinQueryWindowUShort(frame_, QWS_XRESTORE), 100);
    EXPECT_EQ(WinQueryWindowUShort(frame_, QWS_YRESTORE), 100);
    EXPECT_EQ(WinQueryWindowUShort(frame_, QWS_CXRESTORE), 400);
    EXPECT_EQ(WinQueryWindowUShort(frame_, QWS_CYRESTORE), 300);

    host_.double_click(on_screen(frame_, 20, 20)); // the icon
    pump();
    EXPECT_FALSE(style() & WS_MINIMIZED);
    EXPECT_EQ(rect_of(frame_), Rect::from_size(100, 100, 400, 300));
    EXPECT_TRUE(WinIsWindowVisible(client_));
}

TEST_F(FrameMouse, ButtonLetGoElsewhereDoesNothing) {
    const HWND minmax = control(FID_MINMAX);
    // The press lands on the maximize button and the release in the client, so the button must not
    // act on the press alone.
    host_.drag(on_screen(minmax, 30, 11), on_screen(client_, 50, 50));
    pump();
    EXPECT_FALSE(style() & WS_MAXIMIZED);
}

TEST_F(FrameMouse, DoubleClickOnTheTitleMaximizes) {
    host_.double_click(on_screen(control(FID_TITLEBAR), 50, 10));
    pump();
    EXPECT_TRUE(style() & WS_MAXIMIZED);
}

TEST_F(FrameMouse, TheSystemsCloseReachesTheClient) {
    struct Close {
        const char* name;
        std::function<void()> act;
    };
    // Three routes to the same end: the host's request, a double-click on the system-menu button,
    // and a posted WM_SYSCOMMAND. The lambdas use the fixture's frame, which survives each round
    // because nothing here destroys it.
    const Close closes[] = {
        {"the host's close", [&] { host_.request_close(frame_); }},
        {"the system-menu button",
         [&] { host_.double_click(on_screen(control(FID_SYSMENU), 10, 10)); }},
        {"SC_CLOSE",
         [&] { WinPostMsg(frame_, WM_SYSCOMMAND, MPFROMSHORT(SHORT(SC_CLOSE)), nullptr); }},
    };
    for (const Close& c : closes) {
        SCOPED_TRACE(c.name);
        // Each route must cause exactly one WM_CLOSE, so the records of the route before it are
        // dropped.
        received().clear();
        c.act();
        // The client's default answer to WM_CLOSE posts WM_QUIT, which ends the pump.
        EXPECT_EQ(pump_until_idle(), PumpResult::Quit);
        const std::vector<Received> got = received(WM_CLOSE);
        // A fatal check, since got[0] is read next.
        ASSERT_EQ(got.size(), 1U);
        EXPECT_EQ(got[0].hwnd, client_);
        EXPECT_TRUE(WinIsWindow(hab_, frame_)) << "closing is the program's to decide";
    }
}

} // namespace
} // namespace pm::testing
