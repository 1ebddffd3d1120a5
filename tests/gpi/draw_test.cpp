// Lines, boxes and pels through the GPI: window coordinates (y up), current position, mixes.
#include "gpi_fixture.h"

#include <ostream>

// POINTL lives in the global namespace, where gtest's comparisons look for these.
bool operator==(const POINTL& a, const POINTL& b) {
    return a.x == b.x && a.y == b.y;
}
std::ostream& operator<<(std::ostream& os, const POINTL& p) {
    return os << "(" << p.x << "," << p.y << ")";
}

namespace pm::gpi::testing {
namespace {

// The colour the fixture's bitmap holds before a test draws. It differs from the drawing colours
// used here, so untouched pixels show up as dots.
constexpr gfx::Rgb kBack = 0x123456;

// Adds a wider bitmap and shorthand for the current position, from which lines, polylines and
// boxes start.
class DrawTest : public GpiTest {
protected:
    DrawTest() : GpiTest({12, 8}) {}
    Picture drawn() const {
        return picture(bitmap_, {{kBack, '.'},
                                 {0x000000, '#'},
                                 {0xCCCCCC, 'p'},
                                 {0x808080, 'd'},
                                 {0xFFFFFF, 'w'},
                                 {0xFF0000, 'r'}});
    }
    void move(LONG x, LONG y) {
        const POINTL p{x, y};
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(GpiMove(hps_, &p));
    }
    POINTL position() {
        // Starts from a point that no test moves to, so a query that wrote nothing cannot pass for
        // a real position.
        POINTL p{-1, -1};
        EXPECT_TRUE(GpiQueryCurrentPosition(hps_, &p));
        return p;
    }
};

TEST_F(DrawTest, WindowRowZeroIsTheBottomRow) {
    move(0, 0);
    // Both ends are drawn, so going from column 0 to column 11 fills the 12-pixel row.
    const POINTL end{11, 0};
    EXPECT_EQ(GpiLine(hps_, &end), GPI_OK);
    const POINTL top{0, 7};
    EXPECT_EQ(GpiSetPel(hps_, &top), GPI_OK);
    EXPECT_EQ(drawn(), (Picture{
                           "#...........",
                           "............",
                           "............",
                           "............",
                           "............",
                           "............",
                           "............",
                           "############",
                       }));
    // The line moved the position to its end, and the later GpiSetPel did not move it again.
    EXPECT_EQ(position(), end);
}

TEST_F(DrawTest, BoxCornersAreInsideAndThePositionStays) {
    ASSERT_TRUE(GpiSetColor(hps_, CLR_RED));
    // The box runs from the current position to the given corner, both included: columns 1 to 6
    // and rows 1 to 4. Here the position is the upper right corner, so the order of the corners
    // must not matter.
    move(6, 4);
    const POINTL corner{1, 1};
    EXPECT_EQ(GpiBox(hps_, DRO_OUTLINE, &corner, 0, 0), GPI_OK);
    EXPECT_EQ(position(), (POINTL{6, 4}));
    move(8, 1);
    const POINTL fill_corner{10, 3};
    EXPECT_EQ(GpiBox(hps_, DRO_OUTLINEFILL, &fill_corner, 0, 0), GPI_OK);
    EXPECT_EQ(drawn(), (Picture{
                           "............",
                           "............",
                           "............",
                           ".rrrrrr.....",
                           ".r....r.rrr.",
                           ".r....r.rrr.",
                           ".rrrrrr.rrr.",
                           "............",
                       }));
}

TEST_F(DrawTest, RoundedBoxLeavesItsCornersOut) {
    move(0, 0);
    const POINTL corner{11, 7};
    EXPECT_EQ(GpiBox(hps_, DRO_FILL, &corner, 8, 8), GPI_OK);
    // The two opposite corner pixels must be rounded away, while the points checked next, near the
    // middle of the left and bottom edges, must still be filled.
    EXPECT_EQ(pixel(0, 0), kBack);
    EXPECT_EQ(pixel(11, 7), kBack);
    EXPECT_EQ(pixel(0, 4), 0x000000u);
    EXPECT_EQ(pixel(6, 0), 0x000000u);
    EXPECT_EQ(GpiBox(hps_, 9, &corner, 0, 0), GPI_ERROR);
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
    EXPECT_EQ(GpiBox(hps_, DRO_FILL, &corner, -1, 0), GPI_ERROR);
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
}

// The sunken frame the status line draws around a field (L, B, R, T) = (3, 3, 8, 5): a pale
// gray box through the cell's border, dark gray left and top edges, white right and bottom.
TEST_F(DrawTest, SunkenFieldFrame) {
    // With these values the pale box spans columns 1 to 10 and rows 1 to 7, which leaves one free
    // column on each side and a free row at the bottom.
    const LONG L = 3, B = 3, R = 8, T = 5;
    ASSERT_TRUE(GpiSetColor(hps_, CLR_PALEGRAY));
    move(L - 2, B - 2);
    const POINTL box_corner{R + 2, T + 2};
    ASSERT_EQ(GpiBox(hps_, DRO_OUTLINE, &box_corner, 0, 0), GPI_OK);
    ASSERT_TRUE(GpiSetColor(hps_, CLR_DARKGRAY));
    move(L - 1, B - 1);
    // The polyline starts at the current position (2, 2), which the array does not repeat: up to
    // (2, 6), then right to (9, 6).
    const POINTL shadow[] = {{L - 1, T + 1}, {R + 1, T + 1}};
    ASSERT_EQ(GpiPolyLine(hps_, 2, shadow), GPI_OK);
    EXPECT_EQ(position(), (POINTL{R + 1, T + 1}));
    ASSERT_TRUE(GpiSetColor(hps_, CLR_WHITE));
    move(R + 1, T + 1);
    // Goes down from (9, 6) to (9, 2) and left to (2, 2). Both end corners are shared with the
    // dark lines and come out white because this is drawn second; swapping the two polylines would
    // turn them dark.
    const POINTL light[] = {{R + 1, B - 1}, {L - 1, B - 1}};
    ASSERT_EQ(GpiPolyLine(hps_, 2, light), GPI_OK);
    EXPECT_EQ(drawn(), (Picture{
                           ".pppppppppp.",
                           ".pdddddddwp.",
                           ".pd......wp.",
                           ".pd......wp.",
                           ".pd......wp.",
                           ".pwwwwwwwwp.",
                           ".pppppppppp.",
                           "............",
                       }));
}

TEST_F(DrawTest, XorTwiceRestoresAndInvertIgnoresTheColour) {
    const Picture before = drawn();
    ASSERT_TRUE(GpiSetMix(hps_, FM_XOR));
    ASSERT_TRUE(GpiSetColor(hps_, CLR_RED));
    move(2, 2);
    const POINTL corner{9, 6};
    ASSERT_EQ(GpiBox(hps_, DRO_OUTLINEFILL, &corner, 4, 4), GPI_OK);
    // An interior pixel: 0x123456 ^ 0xFF0000 is 0xED3456.
    EXPECT_EQ(pixel(5, 4), kBack ^ 0xFF0000);
    ASSERT_EQ(GpiBox(hps_, DRO_OUTLINEFILL, &corner, 4, 4), GPI_OK);
    EXPECT_EQ(drawn(), before);

    ASSERT_TRUE(GpiSetMix(hps_, FM_INVERT));
    const POINTL p{4, 4};
    ASSERT_EQ(GpiSetPel(hps_, &p), GPI_OK);
    // The mask clears the high byte that ~ sets, giving 0xEDCBA9. The current colour is still red
    // and plays no part.
    EXPECT_EQ(pixel(4, 4), ~kBack & 0xFFFFFF);
    ASSERT_TRUE(GpiSetMix(hps_, FM_LEAVEALONE));
    const POINTL far{0, 0};
    // The position is still (2, 2) from the move above, since neither the boxes nor the pel
    // changed it. The line therefore starts on the pixel checked next.
    ASSERT_EQ(GpiLine(hps_, &far), GPI_OK);
    EXPECT_EQ(pixel(2, 2), kBack);
    EXPECT_EQ(position(), far) << "a line that draws nothing still moves the position";
}

TEST_F(DrawTest, EmptyPolylineDrawsNothingAndBadCountsAreRefused) {
    move(3, 3);
    // With a count of 0 a null array is accepted, because no point is read; with a count of 2
    // below it is refused.
    EXPECT_EQ(GpiPolyLine(hps_, 0, nullptr), GPI_OK);
    EXPECT_EQ(position(), (POINTL{3, 3}));
    EXPECT_EQ(GpiPolyLine(hps_, -1, nullptr), GPI_ERROR);
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
    EXPECT_EQ(GpiPolyLine(hps_, 2, nullptr), GPI_ERROR);
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
    EXPECT_EQ(drawn(), Picture(8, "............"));
}

TEST_F(DrawTest, DrawingFarOutsideTheBitmapIsClipped) {
    // The line passes through the bitmap at about half its height, though both ends are far to the
    // sides. The fill that follows covers whatever it drew, so this call is checked by its return
    // value.
    move(-100000, -5);
    const POINTL far{100000, 12};
    EXPECT_EQ(GpiLine(hps_, &far), GPI_OK);
    const RECTL huge{-1000000, -1000000, 1000000, 1000000};
    EXPECT_TRUE(WinFillRect(hps_, &huge, CLR_PALEGRAY));
    EXPECT_EQ(drawn(), Picture(8, "pppppppppppp"));
}

} // namespace
} // namespace pm::gpi::testing
