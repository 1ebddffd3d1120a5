// Boxes: square and rounded outlines and fills, clipping to a region with a hole, rectangles.
#include "gfx/painter.h"
#include "pixel_picture.h"

#include <gtest/gtest.h>

namespace pm::gfx {
namespace {

using testing::count_of;
using testing::Legend;
using testing::Picture;
using testing::picture;

constexpr Rgb kInk = 0xAA0000;
const Legend kLegend{{0, '.'}, {kInk, '#'}};

// Each call draws on a fresh bitmap whose pixels start at 0, the legend's dot, so a picture shows
// this one box and nothing else. The rounding gives the full width and height of the corner
// ellipse, not its radii: {10, 8} means radii of 5 and 4.
Picture drawn_box(Size bitmap_size, const Rect& box, Size rounding, BoxPart part) {
    Bitmap bitmap(bitmap_size);
    Painter(bitmap).draw_box(box, rounding, part, kInk);
    return picture(bitmap, kLegend);
}

TEST(Box, SquareOutlineAndFill) {
    // Rectangles are half-open: {1, 1, 5, 4} covers columns 1 to 4 and rows 1 to 3. The outline
    // lies on the outermost of these pixels, inside the rectangle.
    EXPECT_EQ(drawn_box({6, 5}, {1, 1, 5, 4}, {0, 0}, BoxPart::Outline), (Picture{
                                                                             "......",
                                                                             ".####.",
                                                                             ".#..#.",
                                                                             ".####.",
                                                                             "......",
                                                                         }));
    EXPECT_EQ(drawn_box({6, 5}, {1, 1, 5, 4}, {0, 0}, BoxPart::Fill), (Picture{
                                                                          "......",
                                                                          ".####.",
                                                                          ".####.",
                                                                          ".####.",
                                                                          "......",
                                                                      }));
}

TEST(Box, ThinBoxesAreAllOutline) {
    // With a side of one pixel, opposite edges fall on the same pixels and there is no inside left
    // to keep clear.
    EXPECT_EQ(drawn_box({4, 3}, {0, 1, 4, 2}, {0, 0}, BoxPart::Outline),
              (Picture{"....", "####", "...."}));
    EXPECT_EQ(drawn_box({3, 3}, {1, 0, 2, 3}, {0, 0}, BoxPart::Outline),
              (Picture{".#.", ".#.", ".#."}));
}

// In the outline, (2, 1) is set because the pixel above it, (2, 0), is outside the shape. Its
// neighbour (3, 1) has filled pixels on all four sides and stays clear.
TEST(Box, RoundedCornersFollowTheCornerEllipse) {
    // A pixel belongs to a rounded box when its centre lies inside the quarter ellipse of its
    // corner (here 5 x 4 pixels of radius); the outline is the fill's 4-connected border.
    EXPECT_EQ(drawn_box({12, 9}, {0, 0, 12, 9}, {10, 8}, BoxPart::Outline), (Picture{
                                                                                "...######...",
                                                                                ".##......##.",
                                                                                "#..........#",
                                                                                "#..........#",
                                                                                "#..........#",
                                                                                "#..........#",
                                                                                "#..........#",
                                                                                ".##......##.",
                                                                                "...######...",
                                                                            }));
    // Worked for the top left corner, centred on (5, 4): the pixel centres of row 0 are 3.5 above
    // it, which leaves a half width of about 2.42. Centres from x 2.58 on are inside, so column 3
    // is the first one set. Row 1 has a half width of about 3.9 and starts at column 1; row 2
    // reaches column 0.
    EXPECT_EQ(drawn_box({12, 9}, {0, 0, 12, 9}, {10, 8}, BoxPart::Fill), (Picture{
                                                                             "...######...",
                                                                             ".##########.",
                                                                             "############",
                                                                             "############",
                                                                             "############",
                                                                             "############",
                                                                             "############",
                                                                             ".##########.",
                                                                             "...######...",
                                                                         }));
}

TEST(Box, OutlineIsTheBorderOfTheFill) {
    // For any rounding, every outline pixel is in the fill, and removing the outline from the
    // fill leaves no pixel that touches the outside.
    for (const Size rounding : {Size{0, 0}, Size{4, 2}, Size{2, 9}, Size{30, 30}, Size{11, 7}}) {
        // The box is 13 x 10 and leaves a margin on every side of the 17 x 12 bitmap, so the
        // neighbour reads below stay within it. The roundings include none at all, a flat and a
        // tall one, one larger than the box and one with odd sizes.
        const Rect box{2, 1, 15, 11};
        Bitmap fill({17, 12});
        Painter(fill).draw_box(box, rounding, BoxPart::Fill, kInk);
        Bitmap outline({17, 12});
        Painter(outline).draw_box(box, rounding, BoxPart::Outline, kInk);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 17; ++x) {
                const bool in_fill = fill.pixel(x, y) == kInk;
                const bool on_outline = outline.pixel(x, y) == kInk;
                EXPECT_TRUE(!on_outline || in_fill) << x << "," << y;
                // A filled pixel that isn't on the outline is interior, so its four direct
                // neighbours must be filled. Diagonal neighbours don't count, which is what lets
                // the outline step diagonally inwards at a corner.
                if (in_fill && !on_outline) {
                    EXPECT_EQ(fill.pixel(x - 1, y), kInk);
                    EXPECT_EQ(fill.pixel(x + 1, y), kInk);
                    EXPECT_EQ(fill.pixel(x, y - 1), kInk);
                    EXPECT_EQ(fill.pixel(x, y + 1), kInk);
                }
                // Rounding keeps the box symmetric both ways.
                if (box.contains(Point{x, y})) {
                    // Since x1 and y1 are exclusive, the mirror of x is x0 + x1 - 1 - x: here 16 -
                    // x, which pairs column 2 with column 14. Rows pair as 11 - y, so 1 goes with
                    // 10.
                    EXPECT_EQ(in_fill, fill.pixel(box.x0 + box.x1 - 1 - x, y) == kInk);
                    EXPECT_EQ(in_fill, fill.pixel(x, box.y0 + box.y1 - 1 - y) == kInk);
                } else {
                    EXPECT_FALSE(in_fill);
                }
            }
        // If neither part drew anything, all the checks above would pass, so some outline has to
        // exist.
        EXPECT_GT(count_of(outline, kInk), 0);
    }
}

TEST(Box, FillIsClippedToARegionWithAHole) {
    Bitmap bitmap({6, 6});
    Region clip(Rect{1, 1, 6, 6});
    clip.subtract(Rect{2, 2, 4, 4});
    // The box reaches past the bitmap on all sides, so the picture shows exactly the clip: columns
    // and rows 1 to 5 without the 2 x 2 hole at (2, 2). None of the box's own edges are visible.
    Painter(bitmap, clip).draw_box({-5, -5, 50, 50}, {0, 0}, BoxPart::Fill, kInk);
    EXPECT_EQ(picture(bitmap, kLegend), (Picture{
                                            "......",
                                            ".#####",
                                            ".#..##",
                                            ".#..##",
                                            ".#####",
                                            ".#####",
                                        }));
}

TEST(Box, FillRectMixes) {
    Bitmap bitmap({4, 2}, 0x0000FF);
    Painter painter(bitmap);
    // Blue 0x0000FF xor 0xFFFF00 makes columns 0 and 1 white. The inversion then covers only (1,
    // 0) and (2, 0): the white pixel turns black and the blue one turns yellow, 0xFFFF00. Because
    // the first result feeds the second, the order of the two calls matters.
    painter.fill_rect({0, 0, 2, 2}, 0xFFFF00, Mix::Xor);
    painter.invert_rect({1, 0, 3, 1});
    EXPECT_EQ(bitmap.pixel(0, 1), 0xFFFFFFu);
    EXPECT_EQ(bitmap.pixel(1, 0), 0x000000u);
    EXPECT_EQ(bitmap.pixel(2, 0), 0xFFFF00u);
    EXPECT_EQ(bitmap.pixel(3, 0), 0x0000FFu);
    painter.fill_rect({3, 3, 1, 1}, kInk); // an inverted rectangle is empty
    // This rectangle is well formed but lies wholly above and left of the bitmap.
    painter.fill_rect({-10, -10, -1, -1}, kInk);
    EXPECT_EQ(bitmap.pixel(3, 1), 0x0000FFu);
}

} // namespace
} // namespace pm::gfx
