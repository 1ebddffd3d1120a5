// Bitmaps (sizes, resizing) and surfaces (damage recorded by painters, resize, take).
#include "gfx/surface.h"

#include <gtest/gtest.h>

namespace pm::gfx {
namespace {

TEST(Bitmap, ResizeKeepsTheSharedTopLeftPixels) {
    Bitmap bitmap({3, 2}, 0x111111);
    bitmap.set_pixel(2, 1, 0x222222);
    // Pixels keep their coordinates, not their place in memory: the row length changes from 3 to
    // 4, yet (2, 1) must still hold its colour. Only the added column and row take the new fill.
    bitmap.resize({4, 3}, 0x999999);
    EXPECT_EQ(bitmap.size(), (Size{4, 3}));
    EXPECT_EQ(bitmap.pixel(0, 0), 0x111111u);
    EXPECT_EQ(bitmap.pixel(2, 1), 0x222222u);
    EXPECT_EQ(bitmap.pixel(3, 0), 0x999999u);
    EXPECT_EQ(bitmap.pixel(0, 2), 0x999999u);
    bitmap.resize({1, 1});
    EXPECT_EQ(bitmap.pixel(0, 0), 0x111111u);
}

TEST(Bitmap, NegativeSizesAreEmptyAndTheTopByteStaysClear) {
    Bitmap bitmap({-4, 7});
    EXPECT_TRUE(bitmap.empty());
    EXPECT_EQ(bitmap.width(), 0);
    Bitmap filled({1, 1}, 0xFF123456);
    EXPECT_EQ(filled.pixel(0, 0), 0x123456u);
}

TEST(Surface, StartsAllDamagedAndTakeLeavesNone) {
    Surface surface({8, 6});
    EXPECT_EQ(surface.damage(), Region(Rect{0, 0, 8, 6}));
    EXPECT_EQ(surface.take_damage(), Region(Rect{0, 0, 8, 6}));
    EXPECT_TRUE(surface.damage().empty());
}

TEST(Surface, PaintersRecordWhatTheyTouch) {
    Surface surface({20, 20});
    // A new surface is damaged all over, which would hide whatever the painter records.
    surface.take_damage();
    {
        Painter painter = surface.painter();
        painter.fill_rect({2, 3, 5, 4}, 0xFF);
        painter.draw_line({10, 10}, {12, 15}, 0xFF);
    }
    Region expected(Rect{2, 3, 5, 4});
    // Both ends of the line are drawn, so (10, 10) to (12, 15) needs a half-open box ending at 13,
    // 16.
    expected.unite(Rect{10, 10, 13, 16});
    EXPECT_EQ(surface.take_damage(), expected);

    // A clipped painter records only inside its clip and the surface; drawing that leaves
    // every pixel alone records nothing.
    {
        Painter painter = surface.painter(Region(Rect{0, 0, 4, 4}));
        painter.fill_rect({-10, -10, 30, 30}, 0xFF);
        painter.fill_rect({1, 1, 3, 3}, 0xFF, Mix::LeaveAlone);
        // This line starts at x 6, right of the clip's edge at 4, so it must add nothing.
        painter.draw_line({6, 0}, {19, 3}, 0xFF);
    }
    EXPECT_EQ(surface.take_damage(), Region(Rect{0, 0, 4, 4}));
}

TEST(Surface, ResizeKeepsContentAndDamagesEverything) {
    Surface surface({4, 4});
    surface.painter().fill_rect({0, 0, 2, 2}, 0xABCDEF);
    surface.take_damage();
    surface.resize({6, 3}, 0x010101);
    EXPECT_EQ(surface.bitmap().pixel(1, 1), 0xABCDEFu);
    EXPECT_EQ(surface.bitmap().pixel(5, 2), 0x010101u);
    EXPECT_EQ(surface.damage(), Region(Rect{0, 0, 6, 3}));
    surface.take_damage();
    // Damage is cut to the surface, now 6 x 3, so the right and bottom edges of 100 become 6 and
    // 3.
    surface.add_damage({4, 1, 100, 100});
    EXPECT_EQ(surface.damage(), Region(Rect{4, 1, 6, 3}));
}

TEST(Surface, APainterOutlivingAShrinkStaysInside) {
    Surface surface({8, 8});
    Painter painter = surface.painter();
    // The painter was made for 8 x 8 pixels. Its later drawing has to respect the new 2 x 3 size,
    // or it would write outside the bitmap.
    surface.resize({2, 3});
    painter.fill_rect({0, 0, 8, 8}, 0xFF);
    painter.draw_line({0, 0}, {7, 5}, 0xFF00);
    painter.draw_box({0, 0, 8, 8}, {4, 4}, BoxPart::Outline, 0xFF);
    EXPECT_EQ(surface.bitmap().pixel(1, 2), 0xFFu);
    // At x 1 the line has fallen 5/7 of a row, which rounds to row 1, so it overwrites the fill
    // there.
    EXPECT_EQ(surface.bitmap().pixel(1, 1), 0xFF00u);
    EXPECT_EQ(surface.damage(), Region(Rect{0, 0, 2, 3}));
}

} // namespace
} // namespace pm::gfx
