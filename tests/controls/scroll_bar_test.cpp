// The scroll bar through the headless host: the commands its owner receives for arrows, shaft
// and slider, auto-repeat on the virtual clock, and the SBM_ messages.
#include "controls/scrollbar/scroll_bar.h"
#include "pm_session.h"

#include <utility>
#include <vector>

namespace pm::testing {
namespace {

using Command = std::pair<USHORT, SHORT>; // SB_ command, slider position

constexpr USHORT kBarId = 42;
constexpr Millis kRepeatDelayMs = controls::kRepeatDelay;
constexpr Millis kRepeatIntervalMs = controls::kRepeatInterval;

// A 16 x 200 vertical bar (16-pixel arrows at both ends) in a window that owns it, range
// 0..100 at 50, the slider a quarter of the shaft.
class ScrollBarTest : public PmSession {
protected:
    void SetUp() override {
        owner_ = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "", WS_VISIBLE, 100, 100, 100, 200,
                                 NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        bar_ = make_bar(SBS_VERT, 0, 0, 16, 200);
        WinSendMsg(bar_, SBM_SETSCROLLBAR, MPFROMSHORT(50), MPFROM2SHORT(0, 100));
        WinSendMsg(bar_, SBM_SETTHUMBSIZE, MPFROM2SHORT(1, 4), nullptr);
        pump();
        received().clear();
    }
    HWND make_bar(ULONG style, LONG x, LONG y, LONG cx, LONG cy) {
        return WinCreateWindow(owner_, WC_SCROLLBAR, nullptr, style | WS_VISIBLE, x, y, cx, cy,
                               owner_, HWND_TOP, kBarId, nullptr, nullptr);
    }
    // Every WM_VSCROLL (or WM_HSCROLL) the owner got since the last call, as commands.
    std::vector<Command> commands(ULONG msg = WM_VSCROLL) {
        std::vector<Command> out;
        for (const Received& r : received(msg)) {
            EXPECT_EQ(r.hwnd, owner_);
            EXPECT_EQ(SHORT1FROMMP(r.mp1), SHORT(kBarId));
            out.emplace_back(USHORT(SHORT2FROMMP(r.mp2)), SHORT1FROMMP(r.mp2));
        }
        received().clear();
        return out;
    }
    SHORT position() { return SHORT1FROMMR(WinSendMsg(bar_, SBM_QUERYPOS, nullptr, nullptr)); }
    // The bar's slider: shaft 16..184 from the top, 42 long, so 126 pixels of travel for the
    // range 0..100.
    Point slider_centre() {
        return on_screen(bar_, 8, 200 - 1 - (16 + 126 * position() / 100 + 21));
    }

    HWND owner_ = NULLHANDLE;
    HWND bar_ = NULLHANDLE;
};

TEST_F(ScrollBarTest, ArrowClickSendsOneLineThenEnd) {
    host_.click(on_screen(bar_, 8, 4)); // the down arrow, at the bottom
    pump();
    EXPECT_EQ(commands(), (std::vector<Command>{{SB_LINEDOWN, 50}, {SB_ENDSCROLL, 50}}));
    host_.click(on_screen(bar_, 8, 195)); // the up arrow
    pump();
    EXPECT_EQ(commands(), (std::vector<Command>{{SB_LINEUP, 50}, {SB_ENDSCROLL, 50}}));
    EXPECT_EQ(position(), 50) << "line commands leave moving the slider to the owner";
}

TEST_F(ScrollBarTest, HeldArrowRepeatsOnTheClock) {
    host_.move_mouse(on_screen(bar_, 8, 4));
    host_.press_button();
    pump();
    EXPECT_EQ(commands().size(), 1U);
    host_.advance(kRepeatDelayMs - 1);
    pump();
    EXPECT_TRUE(commands().empty()) << "no repeat before the first delay";
    host_.advance(1);
    pump();
    EXPECT_EQ(commands(), (std::vector<Command>{{SB_LINEDOWN, 50}}));
    for (int i = 0; i < 3; ++i) {
        host_.advance(kRepeatIntervalMs);
        pump();
        EXPECT_EQ(commands(), (std::vector<Command>{{SB_LINEDOWN, 50}}));
    }
    // Off the arrow the repeats pause; back on it they go on.
    host_.move_mouse(on_screen(bar_, 8, 100));
    host_.advance(kRepeatIntervalMs);
    pump();
    EXPECT_TRUE(commands().empty());
    host_.release_button();
    pump();
    EXPECT_EQ(commands(), (std::vector<Command>{{SB_ENDSCROLL, 50}}));
    host_.advance(1000);
    pump();
    EXPECT_TRUE(commands().empty()) << "the repeat timer stops with the button";
}

TEST_F(ScrollBarTest, ShaftClickSendsOnePage) {
    host_.click(on_screen(bar_, 8, 30)); // below the slider
    pump();
    EXPECT_EQ(commands(), (std::vector<Command>{{SB_PAGEDOWN, 50}, {SB_ENDSCROLL, 50}}));
    host_.click(on_screen(bar_, 8, 170)); // above it
    pump();
    EXPECT_EQ(commands(), (std::vector<Command>{{SB_PAGEUP, 50}, {SB_ENDSCROLL, 50}}));
}

TEST_F(ScrollBarTest, HeldShaftStopsWhenTheSliderReachesThePointer) {
    host_.move_mouse(on_screen(bar_, 8, 30));
    host_.press_button();
    pump();
    EXPECT_EQ(commands(), (std::vector<Command>{{SB_PAGEDOWN, 50}}));
    // The owner moves the slider under the pointer: the next repeat finds no shaft there.
    WinSendMsg(bar_, SBM_SETPOS, MPFROMSHORT(100), nullptr);
    host_.advance(kRepeatDelayMs);
    pump();
    EXPECT_TRUE(commands().empty());
    host_.release_button();
    pump();
    EXPECT_EQ(commands(), (std::vector<Command>{{SB_ENDSCROLL, 100}}));
}

TEST_F(ScrollBarTest, DragTracksEachMoveAndPositionsAtRelease) {
    const Point from = slider_centre();
    host_.drag(from, {from.x, from.y - 30}, MouseButton::Left, 3); // down by 30 of 63 pixels
    pump();
    const std::vector<Command> got = commands();
    ASSERT_EQ(got.size(), 5U); // one per move, then where it was let go, then the end
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(got[i].first, SB_SLIDERTRACK);
    EXPECT_LT(got[0].second, got[1].second);
    EXPECT_LT(got[1].second, got[2].second);
    // The slider started 63 pixels into its travel; 30 further down is 93 of 126 pixels.
    EXPECT_EQ(got[2].second, 74);
    EXPECT_EQ(got[3], (Command{SB_SLIDERPOSITION, 74}));
    EXPECT_EQ(got[4], (Command{SB_ENDSCROLL, 74}));
    EXPECT_EQ(position(), 74);
}

TEST_F(ScrollBarTest, DragPastTheEndStopsAtLast) {
    const Point from = slider_centre();
    host_.drag(from, {from.x, from.y - 500}, MouseButton::Left, 2);
    pump();
    const std::vector<Command> got = commands();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[got.size() - 2], (Command{SB_SLIDERPOSITION, 100}));
}

TEST_F(ScrollBarTest, Messages) {
    EXPECT_EQ(ULONGFROMMR(WinSendMsg(bar_, SBM_QUERYRANGE, nullptr, nullptr)), MAKEULONG(0, 100));
    WinSendMsg(bar_, SBM_SETPOS, MPFROMSHORT(500), nullptr);
    EXPECT_EQ(position(), 100) << "clamped to the range";
    WinSendMsg(bar_, SBM_SETSCROLLBAR, MPFROMSHORT(-5), MPFROM2SHORT(10, 20));
    EXPECT_EQ(position(), 10);
    EXPECT_EQ(ULONGFROMMR(WinSendMsg(bar_, SBM_QUERYRANGE, nullptr, nullptr)), MAKEULONG(10, 20));
}

TEST_F(ScrollBarTest, EmptyRangeDisablesTheBar) {
    WinSendMsg(bar_, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0));
    pump();
    host_.click(on_screen(bar_, 8, 4));
    host_.click(on_screen(bar_, 8, 100));
    pump();
    EXPECT_TRUE(commands().empty());
    // The arrows' glyphs turn gray: the centre of the down arrow's triangle.
    EXPECT_EQ(pixel(owner_, bar_, 7, 7), 0x808080U);
    WinSendMsg(bar_, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 10));
    pump();
    EXPECT_EQ(pixel(owner_, bar_, 7, 7), 0x000000U);
}

TEST_F(ScrollBarTest, HorizontalBarSendsHScroll) {
    const HWND bar = make_bar(SBS_HORZ, 20, 0, 80, 16);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(3), MPFROM2SHORT(0, 10));
    pump();
    received().clear();
    host_.click(on_screen(bar, 75, 8)); // the right arrow
    host_.click(on_screen(bar, 4, 8));  // the left arrow
    pump();
    EXPECT_EQ(commands(WM_HSCROLL),
              (std::vector<Command>{
                  {SB_LINERIGHT, 3}, {SB_ENDSCROLL, 3}, {SB_LINELEFT, 3}, {SB_ENDSCROLL, 3}}));
    EXPECT_TRUE(commands(WM_VSCROLL).empty());
}

// An owner that destroys its bar on the command it is told of.
USHORT g_destroy_on = 0;
MRESULT EXPENTRY destroying_owner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_VSCROLL && USHORT(SHORT2FROMMP(mp2)) == g_destroy_on)
        WinDestroyWindow(WinWindowFromID(hwnd, USHORT(SHORT1FROMMP(mp1))));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ScrollBarTest, OwnerMayDestroyTheBarWhileTold) {
    WinRegisterClass(hab_, "DestroyingOwner", destroying_owner, 0, 0);
    for (USHORT command : {SB_LINEDOWN, SB_SLIDERTRACK, SB_SLIDERPOSITION, SB_ENDSCROLL}) {
        SCOPED_TRACE(command);
        g_destroy_on = command;
        const HWND owner = WinCreateWindow(HWND_DESKTOP, "DestroyingOwner", "", WS_VISIBLE, 300,
                                           100, 50, 200, NULLHANDLE, HWND_TOP, 2, nullptr, nullptr);
        const HWND bar = WinCreateWindow(owner, WC_SCROLLBAR, nullptr, SBS_VERT | WS_VISIBLE, 0, 0,
                                         16, 200, owner, HWND_TOP, kBarId, nullptr, nullptr);
        WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 100));
        const Point on_slider = on_screen(bar, 8, 200 - 1 - 20);
        if (command == SB_LINEDOWN)
            host_.click(on_screen(bar, 8, 4));
        else
            host_.drag(on_slider, {on_slider.x, on_slider.y - 20});
        pump();
        EXPECT_FALSE(WinIsWindow(hab_, bar));
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
        WinDestroyWindow(owner);
    }
}

TEST_F(ScrollBarTest, ControlDataSetsTheStart) {
    SBCDATA data{sizeof(SBCDATA), 0, 5, 25, 30, 0, 0};
    const HWND bar = WinCreateWindow(owner_, WC_SCROLLBAR, nullptr, SBS_VERT, 0, 0, 16, 100, owner_,
                                     HWND_TOP, 7, &data, nullptr);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr)), 25);
    EXPECT_EQ(ULONGFROMMR(WinSendMsg(bar, SBM_QUERYRANGE, nullptr, nullptr)), MAKEULONG(5, 25));
}

} // namespace
} // namespace pm::testing
