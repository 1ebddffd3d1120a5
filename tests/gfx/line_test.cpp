// Lines and polylines: exact end points, Bresenham pixels in every octant, clipping, mixes.
#include "gfx/painter.h"
#include "pixel_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>

namespace pm::gfx {
namespace {

using testing::count_of;
using testing::Legend;
using testing::Picture;
using testing::picture;

// Draws lines and polylines into small in-memory bitmaps and reads the pixels back. A table of
// segments drives one parameterised test that measures the drawn pixels against the exact line,
// while the other tests compare small pictures or single pixels. They rely on a fresh bitmap
// holding 0, shown as a dot by kLegend, and on kInk differing from 0 so that drawn pixels can be
// counted.
constexpr Rgb kInk = 0x102030;
const Legend kLegend{{0, '.'}, {kInk, '#'}};

struct LineCase {
    const char* name;
    Point a;
    Point b;
};

// Every octant, both directions of the diagonals, the axes and a single point, on a 21x21
// bitmap whose centre is (10, 10).
const LineCase kLines[] = {
    {"east", {10, 10}, {18, 10}},      {"west", {10, 10}, {2, 10}},
    {"south", {10, 10}, {10, 19}},     {"north", {10, 10}, {10, 1}},
    {"ene", {10, 10}, {19, 14}},       {"nne", {10, 10}, {13, 0}},
    {"nnw", {10, 10}, {7, 1}},         {"wnw", {10, 10}, {0, 6}},
    {"wsw", {10, 10}, {1, 13}},        {"ssw", {10, 10}, {6, 20}},
    {"sse", {10, 10}, {14, 19}},       {"ese", {10, 10}, {20, 17}},
    {"diagonal_se", {3, 3}, {17, 17}}, {"diagonal_nw", {17, 17}, {3, 3}},
    {"diagonal_ne", {3, 17}, {17, 3}}, {"point", {10, 10}, {10, 10}},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name << " (" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y << ")";
}

class LineOctants : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineOctants, DrawsBresenhamPixelsBetweenExactEndPoints) {
    const auto [name, a, b] = GetParam();
    Bitmap bitmap({21, 21});
    Painter(bitmap).draw_line(a, b, kInk);

    EXPECT_EQ(bitmap.pixel(a.x, a.y), kInk) << "first point";
    EXPECT_EQ(bitmap.pixel(b.x, b.y), kInk) << "last point";

    // One pixel per step along the major axis, each within half a pixel of the exact line
    // measured along the minor axis.
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Both ends are drawn, hence the extra one: "nne" has dx 3 and dy -10, so 10 steps and 11
    // pixels. The count also rejects a second pixel at a tie, which the half-pixel test below
    // would accept from either side.
    EXPECT_EQ(count_of(bitmap, kInk), steps + 1);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            if (bitmap.pixel(x, y) != kInk)
                continue;
            if (std::abs(dx) >= std::abs(dy)) {
                // In this branch dx is 0 only when dy is 0 too, the "point" case, where the
                // division would give NaN and fail the comparison. For "ene" (dx 9, dy 4) the
                // exact y at x = 12 is 10.89, so row 11 passes and row 10 does not.
                const double exact = dx == 0 ? a.y : a.y + double(dy) * (x - a.x) / dx;
                EXPECT_LE(std::abs(y - exact), 0.5) << "(" << x << "," << y << ")";
            } else {
                // dy cannot be 0 here, because its magnitude is greater than that of dx.
                const double exact = a.x + double(dx) * (y - a.y) / dy;
                EXPECT_LE(std::abs(x - exact), 0.5) << "(" << x << "," << y << ")";
            }
        }
}

// The case name becomes part of the test name, so names in kLines must be unique and keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllDirections, LineOctants, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Line, ShallowLineSteps) {
    Bitmap bitmap({7, 3});
    Painter(bitmap).draw_line({0, 0}, {6, 2}, kInk);
    // The exact row is x / 3: columns 0 and 1 round to row 0, columns 2 to 4 to row 1, columns 5
    // and 6 to row 2. Thirds never land on a half, so no tie rule is involved.
    EXPECT_EQ(picture(bitmap, kLegend), (Picture{
                                            "##.....",
                                            "..###..",
                                            ".....##",
                                        }));
}

TEST(Line, SkippingTheFirstPointLeavesItAlone) {
    const LineCase cases[] = {
        {"horizontal", {1, 1}, {5, 1}}, {"vertical", {1, 1}, {1, 5}}, {"diagonal", {1, 1}, {5, 4}}};
    for (const auto& [name, a, b] : cases) {
        Bitmap bitmap({7, 7});
        Painter(bitmap).draw_line(a, b, kInk, Mix::Overpaint, FirstPoint::Skip);
        EXPECT_EQ(bitmap.pixel(a.x, a.y), 0u) << name;
        EXPECT_EQ(bitmap.pixel(b.x, b.y), kInk) << name;
        // There is no extra one here because the first point is left out: the diagonal has steps
        // of 4 and 3, so 4 pixels.
        EXPECT_EQ(count_of(bitmap, kInk), std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)))
            << name;
    }
}

TEST(Line, PolylineDrawsEachVertexOnceUnderXor) {
    // Under XOR a vertex drawn twice would vanish: the corner must stay set.
    Bitmap bitmap({5, 5});
    // The path is open, so nothing joins (2, 3) back to (0, 4). The vertices (0, 0) and (4, 0)
    // each belong to two segments and are the ones at risk of being drawn twice.
    const Point path[] = {{0, 4}, {0, 0}, {4, 0}, {2, 3}};
    Painter(bitmap).draw_polyline(path, kInk, Mix::Xor);
    EXPECT_EQ(picture(bitmap, kLegend), (Picture{
                                            "#####",
                                            "#..#.",
                                            "#..#.",
                                            "#.#..",
                                            "#....",
                                        }));
}

TEST(Line, ClippedToTheRegionAndTheBitmap) {
    Bitmap bitmap({6, 6});
    Region clip(Rect{0, 0, 6, 6});
    // Right and bottom bounds are exclusive, so this removes columns 2 and 3 and leaves columns 0,
    // 1, 4 and 5.
    clip.subtract(Rect{2, 0, 4, 6}); // a hole down the middle
    Painter painter(bitmap, clip);
    painter.draw_line({-10, 1}, {20, 1}, kInk);
    // Both ends lie outside the bitmap, yet the pixels must stay on x = y: (0, 0), (1, 1), (4, 4)
    // and (5, 5) survive, and (2, 2) and (3, 3) fall in the hole.
    painter.draw_line({-3, -3}, {8, 8}, kInk);
    EXPECT_EQ(picture(bitmap, kLegend), (Picture{
                                            "#.....",
                                            "##..##",
                                            "......",
                                            "......",
                                            "....#.",
                                            ".....#",
                                        }));
}

TEST(Line, XorTwiceRestoresAndInvertIgnoresTheColour) {
    Bitmap bitmap({4, 1}, 0x00FF00);
    Painter painter(bitmap);
    painter.draw_line({0, 0}, {3, 0}, 0x0000FF, Mix::Xor);
    EXPECT_EQ(bitmap.pixel(2, 0), 0x00FFFFu);
    painter.draw_line({0, 0}, {3, 0}, 0x0000FF, Mix::Xor);
    EXPECT_EQ(bitmap.pixel(2, 0), 0x00FF00u);
    // The line covers columns 1 and 2, so column 0 shows that its neighbour is untouched.
    // Inverting 0x00FF00 gives 0xFF00FF whatever colour is passed.
    painter.draw_line({1, 0}, {2, 0}, 0x123456, Mix::Invert);
    EXPECT_EQ(bitmap.pixel(1, 0), 0xFF00FFu);
    EXPECT_EQ(bitmap.pixel(0, 0), 0x00FF00u);
    painter.draw_line({0, 0}, {3, 0}, kInk, Mix::LeaveAlone);
    EXPECT_EQ(bitmap.pixel(0, 0), 0x00FF00u);
}

} // namespace
} // namespace pm::gfx
