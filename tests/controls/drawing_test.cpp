// Windows drawing on their top-level window's surface: clipping to ancestors, siblings and
// children as styled, painting only the update region, and bad presentation-space handles.
#include "pm/pmgpi.h"
#include "pm_session.h"

namespace pm::testing {
namespace {

// Tests what reaches the screen when windows draw, by filling them with flat colours and reading
// single pixels back. The fixture registers a class that paints itself in the colour stored in its
// window word and makes a white top-level window of 100 x 100. Tests add coloured children or draw
// through a presentation space of their own, pump the messages and compare pixels. All coordinates
// count from the lower left corner of the top-level window.
constexpr PCSZ kFillerClass = "Filler";

// Paints its whole update region in the RGB colour kept in its QWL_USER word.
MRESULT EXPENTRY filler_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    // In RGB mode the fill below takes its colour as 0xRRGGBB; without this call the number would
    // be read as a colour index.
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    WinFillRect(hps, &r, LONG(WinQueryWindowULong(hwnd, QWL_USER)));
    WinEndPaint(hps);
    return nullptr;
}

constexpr ULONG kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

class WindowDrawing : public PmSession {
protected:
    void SetUp() override {
        WinRegisterClass(hab_, kFillerClass, filler_proc, 0, 0);
        top_ = filler(HWND_DESKTOP, kWhite, 0, {100, 100, 100, 100});
    }
    // The box is not a true rectangle: xRight and yTop carry the width and height. So {40, 40, 50,
    // 50} covers 40 to 89 both ways.
    HWND filler(HWND parent, ULONG colour, ULONG style, RECTL box) {
        const HWND h =
            WinCreateWindow(parent, kFillerClass, "", style, box.xLeft, box.yBottom, box.xRight,
                            box.yTop, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        // The window is created hidden and gets its colour before it is shown, so its first paint
        // already uses that colour.
        WinSetWindowULong(h, QWL_USER, colour);
        WinShowWindow(h, TRUE);
        return h;
    }
    std::uint32_t at(int x, int y) { return pixel(top_, top_, x, y); }

    HWND top_ = NULLHANDLE;
};

TEST_F(WindowDrawing, SiblingsClipAsStyled) {
    struct Case {
        const char* name;
        ULONG lower_style;
        std::uint32_t overlap; // what the overlap shows
    };
    for (const Case& c :
         {Case{"WS_CLIPSIBLINGS keeps off the sibling above", WS_CLIPSIBLINGS, kBlue},
          Case{"without it the lower sibling draws over", 0, kRed}}) {
        SCOPED_TRACE(c.name);
        // This one covers 10 to 59 and the next 40 to 89, so they overlap from 40 to 59 and the
        // pixel at 45, 45 belongs to both.
        const HWND lower = filler(top_, kRed, c.lower_style, {10, 10, 50, 50});
        const HWND upper = filler(top_, kBlue, 0, {40, 40, 50, 50}); // made later: on top
        pump();
        EXPECT_EQ(at(45, 45), c.overlap);
        EXPECT_EQ(at(15, 15), kRed);
        EXPECT_EQ(at(85, 85), kBlue);
        EXPECT_EQ(at(5, 5), kWhite);
        WinDestroyWindow(upper);
        WinDestroyWindow(lower);
    }
}

TEST_F(WindowDrawing, ParentClipsChildrenOutWithClipChildren) {
    for (ULONG style : {ULONG(WS_CLIPCHILDREN), ULONG(0)}) {
        SCOPED_TRACE(style);
        const HWND parent = filler(top_, kGreen, style, {0, 0, 100, 100});
        filler(parent, kRed, 0, {20, 20, 10, 10});
        pump();
        ASSERT_EQ(at(25, 25), kRed);
        // Drawing here, outside WM_PAINT, invalidates nothing, so the child does not repaint
        // itself afterwards and the pixel shows whether the fill went over it.
        const HPS hps = WinGetPS(parent);
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        const RECTL all{0, 0, 100, 100};
        WinFillRect(hps, &all, LONG(kBlue));
        WinReleasePS(hps);
        pump();
        EXPECT_EQ(at(25, 25), style ? kRed : kBlue);
        EXPECT_EQ(at(5, 5), kBlue);
        WinDestroyWindow(parent);
    }
}

TEST_F(WindowDrawing, ChildIsClippedToItsParent) {
    const HWND parent = filler(top_, kGreen, 0, {10, 10, 30, 30});
    // In the top-level window's coordinates the child would cover 30 to 79, but its parent ends at
    // 39: 35, 35 is red and 45, 45 stays white.
    filler(parent, kRed, 0, {20, 20, 50, 50}); // reaches past the parent's top right
    pump();
    EXPECT_EQ(at(35, 35), kRed);
    EXPECT_EQ(at(45, 45), kWhite);
    EXPECT_EQ(at(45, 35), kWhite);
}

TEST_F(WindowDrawing, PaintingTouchesOnlyTheUpdateRegion) {
    pump();
    ASSERT_EQ(at(50, 50), kWhite);
    // Changing the colour word does not repaint anything; the red below comes from the fill in
    // this test.
    WinSetWindowULong(top_, QWL_USER, kRed);
    const RECTL part{10, 20, 30, 40};
    WinInvalidateRect(top_, &part, FALSE);
    RECTL update{};
    ASSERT_TRUE(WinQueryUpdateRect(top_, &update));
    const HPS hps = WinBeginPaint(top_, NULLHANDLE, &update);
    EXPECT_EQ(update.xLeft, 10);
    EXPECT_EQ(update.yBottom, 20);
    EXPECT_EQ(update.xRight, 30);
    EXPECT_EQ(update.yTop, 40);
    EXPECT_FALSE(WinQueryUpdateRect(top_, nullptr)) << "WinBeginPaint validates";
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    const RECTL all{0, 0, 100, 100};
    WinFillRect(hps, &all, LONG(kRed));
    WinEndPaint(hps);
    pump();
    // The left and bottom edges belong to the rectangle, the right and top edges do not: 29, 39 is
    // painted, while 30, 39 and 10, 40 are not.
    EXPECT_EQ(at(10, 20), kRed);
    EXPECT_EQ(at(29, 39), kRed);
    EXPECT_EQ(at(30, 39), kWhite);
    EXPECT_EQ(at(9, 20), kWhite);
    EXPECT_EQ(at(10, 40), kWhite);
}

// A window without CS_SIZEREDRAW redraws only what a size adds: what it drew before stays
// where it was, relative to its lower left corner.
TEST_F(WindowDrawing, GrowingKeepsThePixelsAtTheLowerLeft) {
    pump();
    // Anything painted from now on is red, so a white pixel after the resize was kept and not
    // drawn again.
    WinSetWindowULong(top_, QWL_USER, kRed);
    WinSetWindowPos(top_, NULLHANDLE, 0, 0, 130, 150, SWP_SIZE);
    pump();
    EXPECT_EQ(at(10, 10), kWhite);
    EXPECT_EQ(at(99, 99), kWhite);
    EXPECT_EQ(at(10, 120), kRed);
    EXPECT_EQ(at(120, 10), kRed);
    WinSetWindowPos(top_, NULLHANDLE, 0, 0, 60, 60, SWP_SIZE);
    pump();
    EXPECT_EQ(at(10, 10), kWhite);
    EXPECT_EQ(at(59, 59), kWhite);
}

TEST_F(WindowDrawing, BadHandles) {
    EXPECT_EQ(WinGetPS(0x12345), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HWND);
    EXPECT_EQ(WinReleasePS(0x12345), FALSE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HPS);
    const HPS other = WinGetPS(top_);
    // A space obtained from WinGetPS is refused here, and it stays open, as the release below
    // still succeeds.
    EXPECT_EQ(WinBeginPaint(top_, other, nullptr), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HPS);
    EXPECT_TRUE(WinReleasePS(other));
    EXPECT_FALSE(WinReleasePS(other)) << "released once only";
}

TEST_F(WindowDrawing, SpaceLeftOpenEndsWithItsWindow) {
    const HPS hps = WinGetPS(top_);
    ASSERT_NE(hps, NULLHANDLE);
    // Destroying the window ends the space too, so its handle fails both for drawing and for
    // release.
    WinDestroyWindow(top_);
    pump();
    const RECTL r{0, 0, 10, 10};
    EXPECT_FALSE(WinFillRect(hps, &r, CLR_RED));
    EXPECT_FALSE(WinReleasePS(hps));
}

TEST_F(WindowDrawing, PresentsAfterPainting) {
    pump();
    const int before = host_.window(top_)->presents;
    EXPECT_GT(before, 0);
    pump();
    EXPECT_EQ(host_.window(top_)->presents, before) << "nothing new, nothing presented";
    WinInvalidateRect(top_, nullptr, FALSE);
    pump();
    EXPECT_EQ(host_.window(top_)->presents, before + 1);
}

} // namespace
} // namespace pm::testing
