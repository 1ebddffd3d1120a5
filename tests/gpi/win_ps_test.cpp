// The GPI on windows, through the window manager's presentation spaces: placement in the
// top-level surface, clipping of children and siblings, paint spaces, stale windows.
#include "core/pump.h"
#include "core/surface_slot.h"
#include "gpi/drawing.h"
#include "host/headless/headless_host.h"
#include "pm/pmgpi.h"
#include "pm/pmwin.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace pm::gpi {
namespace {

// Draws into real windows on a headless host and reads the pixels back, so placement and clipping
// are judged by what lands in the top-level surface. The fixture starts the system, makes a parent
// and a child of one class and pumps until idle. Tests then paint through fill() or an on_paint
// hook that test_proc calls for WM_PAINT. Window coordinates have y going up while pixel rows go
// down, so the reading helpers flip y. Further tests check the error codes for bad handles, and
// spaces that are still open when their window is destroyed or resized.
constexpr const char* kClass = "GpiTestWindow";

// What the test windows do on WM_PAINT; by default PM's default handling.
std::function<void(HWND)> on_paint;

// A set hook replaces the default WM_PAINT handling entirely, so the hook itself has to validate
// the update region with WinBeginPaint and WinEndPaint.
MRESULT EXPENTRY test_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT && on_paint) {
        on_paint(hwnd);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A 40 x 30 top-level window at (100, 100) on the headless screen, with a 20 x 10 child at
// (10, 5) in it.
class WinPsTest : public ::testing::Test {
protected:
    WinPsTest() : system_(make_host()) {}
    void SetUp() override {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        ASSERT_TRUE(WinRegisterClass(hab_, kClass, test_proc, 0, 0));
        top_ = WinCreateWindow(HWND_DESKTOP, kClass, "", WS_VISIBLE, 100, 100, 40, 30, NULLHANDLE,
                               HWND_TOP, 1, nullptr, nullptr);
        child_ = WinCreateWindow(top_, kClass, "", WS_VISIBLE, 10, 5, 20, 10, top_, HWND_TOP, 2,
                                 nullptr, nullptr);
        ASSERT_NE(child_, NULLHANDLE);
        // Delivers what creating the windows left pending, so a test that counts paints starts
        // from zero.
        pump_until_idle();
    }
    void TearDown() override {
        // The hook may hold references to locals of a test body that has already returned, so it
        // is cleared before the teardown can send any further message.
        on_paint = nullptr;
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }
    // Ownership passes to System; host_ keeps a plain pointer for reading the screen and is valid
    // only as long as system_ lives.
    std::unique_ptr<Host> make_host() {
        auto host = std::make_unique<HeadlessHost>();
        host_ = host.get();
        return host;
    }
    // A pixel of the top-level window's surface in its own coordinates (y up).
    gfx::Rgb top_pixel(int x, int y) const {
        const PixelsView v = surface_slot(top_)->pixels();
        // Row 0 is the top of the surface: at height 30, y = 0 reads row 29. Rows are stride
        // pixels apart, which need not equal the width.
        return v.pixels[(v.height - 1 - y) * v.stride + x];
    }
    // The asserts leave only this helper, not the calling test.
    void fill(HWND hwnd, LONG color) {
        const HPS hps = WinGetPS(hwnd);
        ASSERT_NE(hps, NULLHANDLE);
        // Far larger than any test window, so clipping alone decides which pixels change.
        const RECTL all{-1000, -1000, 1000, 1000};
        ASSERT_TRUE(WinFillRect(hps, &all, color));
        ASSERT_TRUE(WinReleasePS(hps));
    }

    // The colour of surface pixels that nothing has painted.
    gfx::Rgb unpainted() const { return top_pixel(0, 29); }

    // Must stay declared before system_: members are initialised in this order, and make_host()
    // sets host_ while system_ is being built. Declared later, the nullptr initialiser would wipe
    // the pointer.
    HeadlessHost* host_ = nullptr;
    System system_;
    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
    HWND top_ = NULLHANDLE;
    HWND child_ = NULLHANDLE;
};

TEST_F(WinPsTest, ChildDrawsAtItsPlaceInTheTopLevelSurfaceAndOnScreen) {
    fill(child_, CLR_DARKGRAY);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The child's 20 x 10 at (10, 5) covers columns 10 to 29 and rows 5 to 14; the right
            // and top edges are exclusive.
            const bool in_child = x >= 10 && x < 30 && y >= 5 && y < 15;
            EXPECT_EQ(top_pixel(x, y), in_child ? 0x808080u : unpainted()) << x << "," << y;
        }
    present_damage();
    // The screen has its origin at the lower left too: child (0, 0) is screen (110, 105).
    const std::vector<std::uint32_t> screen = host_->compose_screen();
    const Size size = host_->screen_size();
    const auto screen_pixel = [&](int x, int y) {
        return screen[(size.height - 1 - y) * size.width + x];
    };
    // Opposite corners of the child: 129 is 100 + 10 + 19 and 114 is 100 + 5 + 9. The next two
    // points lie one pixel left of it and one above it.
    EXPECT_EQ(screen_pixel(110, 105), 0x808080u);
    EXPECT_EQ(screen_pixel(129, 114), 0x808080u);
    EXPECT_EQ(screen_pixel(109, 105), unpainted());
    EXPECT_EQ(screen_pixel(110, 115), unpainted());
}

TEST_F(WinPsTest, ChildrenClipTheirParentOnlyWithClipChildren) {
    fill(child_, CLR_DARKGRAY);
    fill(top_, CLR_PALEGRAY);
    EXPECT_EQ(top_pixel(15, 8), 0xCCCCCCu) << "without WS_CLIPCHILDREN the parent paints over";
    // Restores the grey that the parent has just painted over; otherwise the check after the blue
    // fill could not find it.
    fill(child_, CLR_DARKGRAY);
    WinSetWindowBits(top_, QWL_STYLE, WS_CLIPCHILDREN, WS_CLIPCHILDREN);
    fill(top_, CLR_BLUE);
    EXPECT_EQ(top_pixel(15, 8), 0x808080u);
    EXPECT_EQ(top_pixel(5, 8), 0x0000FFu);
}

TEST_F(WinPsTest, SiblingsAboveClipAWindowWithClipSiblings) {
    // A second child above the first, overlapping its right half.
    const HWND upper = WinCreateWindow(top_, kClass, "", WS_VISIBLE, 20, 0, 20, 30, top_, HWND_TOP,
                                       3, nullptr, nullptr);
    // The upper window covers columns 20 to 39, so (25, 8) lies in the overlap and (15, 8) in the
    // lower child alone.
    fill(upper, CLR_RED);
    fill(child_, CLR_DARKGRAY);
    EXPECT_EQ(top_pixel(25, 8), 0x808080u) << "siblings overlap freely without WS_CLIPSIBLINGS";
    fill(upper, CLR_RED);
    WinSetWindowBits(child_, QWL_STYLE, WS_CLIPSIBLINGS, WS_CLIPSIBLINGS);
    fill(child_, CLR_DARKGRAY);
    EXPECT_EQ(top_pixel(25, 8), 0xFF0000u);
    EXPECT_EQ(top_pixel(15, 8), 0x808080u);
    // A hidden window is not drawn into at all.
    WinShowWindow(child_, FALSE);
    // fill() asserts success, so a hidden window still gets a space and the fill returns TRUE;
    // only the pixels stay as they were.
    fill(child_, CLR_BLUE);
    EXPECT_EQ(top_pixel(15, 8), 0x808080u);
}

TEST_F(WinPsTest, BeginPaintDrawsOnlyTheUpdateRegionAndValidatesIt) {
    fill(child_, CLR_DARKGRAY);
    RECTL painted{};
    int paints = 0;
    on_paint = [&](HWND hwnd) {
        ++paints;
        const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &painted);
        const RECTL all{0, 0, 20, 10};
        // Asks for the whole child; the space from WinBeginPaint narrows it to the update region.
        WinFillRect(hps, &all, CLR_PALEGRAY);
        WinEndPaint(hps);
    };
    // Left, bottom, right, top, with the last two exclusive: columns 2 to 5 and rows 3 to 6 are to
    // be repainted, so column 6 and column 1 must keep the old grey.
    const RECTL invalid{2, 3, 6, 7};
    ASSERT_TRUE(WinInvalidateRect(child_, &invalid, FALSE));
    pump_until_idle();
    EXPECT_EQ(paints, 1) << "the region was validated: no second WM_PAINT";
    EXPECT_EQ(painted.xLeft, 2);
    EXPECT_EQ(painted.yBottom, 3);
    EXPECT_EQ(painted.xRight, 6);
    EXPECT_EQ(painted.yTop, 7);
    EXPECT_EQ(top_pixel(10 + 2, 5 + 3), 0xCCCCCCu);
    EXPECT_EQ(top_pixel(10 + 5, 5 + 6), 0xCCCCCCu);
    EXPECT_EQ(top_pixel(10 + 6, 5 + 6), 0x808080u);
    EXPECT_EQ(top_pixel(10 + 1, 5 + 3), 0x808080u);
    RECTL update{};
    EXPECT_FALSE(WinQueryUpdateRect(child_, &update));
}

TEST_F(WinPsTest, BadWindowsAndSpacesAreRefused) {
    EXPECT_EQ(WinGetPS(0x12345), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HWND);
    EXPECT_EQ(WinGetPS(HWND_DESKTOP), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HWND);
    EXPECT_EQ(WinBeginPaint(0x12345, NULLHANDLE, nullptr), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HWND);
    EXPECT_FALSE(WinReleasePS(0x12345));
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HPS);
    EXPECT_FALSE(WinEndPaint(NULLHANDLE));
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HPS);
}

TEST_F(WinPsTest, ASpaceWhoseWindowWentRefusesToDraw) {
    const HPS hps = WinGetPS(child_);
    ASSERT_NE(hps, NULLHANDLE);
    // Destroys the parent, which takes the child and its open space along.
    ASSERT_TRUE(WinDestroyWindow(top_));
    pump_until_idle();
    const RECTL all{0, 0, 20, 10};
    EXPECT_FALSE(WinFillRect(hps, &all, CLR_RED));
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HPS);
    EXPECT_FALSE(WinReleasePS(hps)) << "the space ended with its window";
    EXPECT_EQ(current_drawing()->gpi().live_spaces(), 0u);
}

TEST_F(WinPsTest, ASpaceSurvivesAResizeOfItsWindow) {
    const HPS hps = WinGetPS(top_);
    ASSERT_TRUE(WinSetWindowPos(top_, NULLHANDLE, 0, 0, 10, 10, SWP_SIZE));
    // The old size, now larger than the 10 x 10 window: the fill must still succeed, clipped to
    // the new surface.
    const RECTL all{0, 0, 40, 30};
    EXPECT_TRUE(WinFillRect(hps, &all, CLR_RED));
    EXPECT_EQ(surface_slot(top_)->pixels().width, 10);
    EXPECT_TRUE(WinReleasePS(hps));
}

TEST_F(WinPsTest, TheWindowsFontPresentationParameterIsTheSpacesFont) {
    // Takes a fresh space on each call, so the height reflects the font the window has at that
    // moment.
    const auto height_in = [](HWND hwnd) {
        const HPS hps = WinGetPS(hwnd);
        POINTL box[TXTBOX_COUNT];
        EXPECT_TRUE(GpiQueryTextBox(hps, 2, "Hg", TXTBOX_COUNT, box));
        WinReleasePS(hps);
        return box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
    };
    const LONG plain = height_in(child_);
    const char* font = "30.Helv";
    ASSERT_TRUE(WinSetPresParam(top_, PP_FONTNAMESIZE, ULONG(std::strlen(font) + 1),
                                const_cast<char*>(font)));
    EXPECT_GT(height_in(child_), plain) << "inherited from the parent";
    EXPECT_GT(height_in(top_), plain);
}

} // namespace
} // namespace pm::gpi
