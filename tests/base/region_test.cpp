// Region arithmetic: the pixel sets that invalidation and clipping rely on.
#include "base/region.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace pm {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Lists the pixels of the half-open rectangles: {0, 0, 4, 4} gives 16, with x and y from 0 to 3.
// The insert is also a check, since a pixel met twice fails the test, so each caller verifies that
// rects() holds no overlap.
Pixels pixels_of(const Region& region) {
    Pixels out;
    for (const Rect& r : region.rects())
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                EXPECT_TRUE(out.insert({x, y}).second) << "rectangles overlap at " << x << "," << y;
    return out;
}

Pixels pixels_of(const Rect& r) {
    return pixels_of(Region(r));
}

TEST(Region, UniteSubtractIntersectMatchPixelSets) {
    struct Case {
        const char* name;
        Rect a, b;
    };
    // In "edge touching" x = 5 is the excluded end of a and the first column of b, so they share
    // no pixel. The b of "empty operand" has x0 == x1 and covers nothing.
    const Case cases[] = {
        Case{"disjoint", {0, 0, 4, 4}, {10, 10, 12, 12}},
        Case{"overlapping", {0, 0, 6, 6}, {3, 3, 9, 9}},
        Case{"contained", {0, 0, 10, 10}, {2, 2, 5, 5}},
        Case{"containing", {2, 2, 5, 5}, {0, 0, 10, 10}},
        Case{"edge touching", {0, 0, 5, 5}, {5, 0, 8, 5}},
        Case{"cross", {0, 3, 10, 6}, {3, 0, 6, 10}},
        Case{"empty operand", {0, 0, 4, 4}, {3, 3, 3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pixels a = pixels_of(c.a), b = pixels_of(c.b);

        // The operations change the region in place, so each one starts from a new Region of c.a.
        Region united(c.a);
        united.unite(c.b);
        Pixels expect_union = a;
        expect_union.insert(b.begin(), b.end());
        EXPECT_EQ(pixels_of(united), expect_union);

        Region subtracted(c.a);
        subtracted.subtract(c.b);
        Pixels expect_diff;
        for (auto p : a)
            if (!b.count(p))
                expect_diff.insert(p);
        EXPECT_EQ(pixels_of(subtracted), expect_diff);

        Region intersected(c.a);
        intersected.intersect(Region(c.b));
        Pixels expect_common;
        for (auto p : a)
            if (b.count(p))
                expect_common.insert(p);
        EXPECT_EQ(pixels_of(intersected), expect_common);
    }
}

TEST(Region, HoleLeavesFourPiecesAndEqualityIgnoresDecomposition) {
    Region frame(Rect{0, 0, 10, 10});
    frame.subtract(Rect{3, 3, 7, 7});
    // The hole covers 3 to 6 both ways, 4 x 4 = 16 pixels, which leaves 84.
    EXPECT_EQ(pixels_of(frame).size(), 100u - 16u);
    EXPECT_FALSE(frame.contains({5, 5}));
    EXPECT_TRUE(frame.contains({0, 9}));
    // This rectangle lies within bounds() but wholly in the hole, so an answer taken from the
    // bounds would be wrong.
    EXPECT_FALSE(frame.intersects(Rect{4, 4, 6, 6}));
    EXPECT_EQ(frame.bounds(), (Rect{0, 0, 10, 10}));

    // The four strips overlap at the corners, (0, 0) being in the first and the third, yet
    // together they cover the same 84 pixels.
    Region same;
    same.unite(Rect{0, 0, 10, 3});
    same.unite(Rect{0, 7, 10, 10});
    same.unite(Rect{0, 0, 3, 10});
    same.unite(Rect{7, 0, 10, 10});
    EXPECT_EQ(frame, same);
    // One pixel inside the hole is enough to end the equality.
    same.unite(Rect{5, 5, 6, 6});
    EXPECT_FALSE(frame == same);
}

} // namespace
} // namespace pm
