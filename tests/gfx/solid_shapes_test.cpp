// Fills, square boxes and axis lines against a pixel-by-pixel model of what they cover: clip
// edges, clips of several rectangles, thin, empty and far-off shapes, padded rows, every mix.
#include "gfx/surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace pm::gfx {
namespace {

// Whether a shape covers a pixel.
using Cover = std::function<bool(Point)>;

// Pairs a way of drawing a rectangle with an independent statement of which pixels it should
// touch. The big test below calls draw on a real surface and hands the predicate from cover to
// modelled, so the two must agree for the same rectangle, including an empty one.
struct Operation {
    const char* name;
    std::function<void(Painter&, const Rect&, Rgb, Mix)> draw;
    std::function<Cover(const Rect&)> cover;
};

// The rectangle is captured by value because the predicate outlives the argument, which is a
// temporary in the line entries below.
Cover inside(const Rect& r) {
    return [r](Point p) { return r.contains(p); };
}

// The last column and row inside the rectangle are x1 - 1 and y1 - 1. For {1, 1, 4, 4} the ring is
// the 3 x 3 block without (2, 2); for {1, 1, 3, 3} it is all four pixels.
Cover ring(const Rect& r) {
    return [r](Point p) {
        return r.contains(p) && (p.x == r.x0 || p.x == r.x1 - 1 || p.y == r.y0 || p.y == r.y1 - 1);
    };
}

const Operation kOperations[] = {
    {"fill_rect", [](Painter& p, const Rect& r, Rgb c, Mix m) { p.fill_rect(r, c, m); }, inside},
    {"box fill",
     [](Painter& p, const Rect& r, Rgb c, Mix m) {
         p.draw_box(r, {0, 0}, BoxPart::Fill, c, m);
     },
     inside},
    {"box outline",
     [](Painter& p, const Rect& r, Rgb c, Mix m) {
         p.draw_box(r, {0, 0}, BoxPart::Outline, c, m);
     },
     ring},
    // The top and left edges of the rectangle as lines, drawn from either end.
    {"horizontal line",
     [](Painter& p, const Rect& r, Rgb c, Mix m) {
         // Line ends are inclusive, unlike x1, hence the - 1. An empty rectangle has to be
         // skipped: {5, 5, 3, 3} would otherwise become a line from (2, 5) to (5, 5).
         if (!r.empty())
             p.draw_line({r.x1 - 1, r.y0}, {r.x0, r.y0}, c, m);
     },
     [](const Rect& r) {
         // The empty shape {5, 5, 3, 3} turns into {5, 5, 3, 6}, which still has no width and so
         // covers nothing.
         return inside({r.x0, r.y0, r.x1, r.y0 + 1});
     }},
    {"vertical line",
     [](Painter& p, const Rect& r, Rgb c, Mix m) {
         if (!r.empty())
             p.draw_line({r.x0, r.y0}, {r.x0, r.y1 - 1}, c, m);
     },
     [](const Rect& r) {
         // This rectangle is one pixel wide whatever x1 was, so emptiness is tested on the
         // original, to match the drawing function that skips it.
         return inside(r.empty() ? Rect{} : Rect{r.x0, r.y0, r.x0 + 1, r.y1});
     }},
};

struct NamedRegion {
    const char* name;
    Region region;
};

// On the bitmap one pixel wide, the hole used below starts at column 5, so it removes nothing
// there.
Region with_hole(Size size, const Rect& hole) {
    Region r(Rect{0, 0, size.width, size.height});
    r.subtract(hole);
    return r;
}

// Columns 4 to 9 are a gap and the pieces differ in height, so one row of a shape may need two
// separate spans. The right piece ends at column 17, past the edge of the narrower bitmaps.
Region two_pieces() {
    Region r(Rect{0, 0, 4, 9});
    r.unite(Rect{10, 2, 17, 5});
    return r;
}

constexpr int kFar = 1 << 20;

// Inside, on and across every edge of the 17 x 9 bitmap, thin, empty and far away.
const Rect kShapes[] = {
    {0, 0, 17, 9},   {3, 2, 11, 7},    {0, 1, 17, 3},       {0, 1, 16, 3},
    {4, 4, 5, 5},    {2, 3, 14, 4},    {6, 0, 7, 9},        {1, 1, 3, 3},
    {1, 1, 4, 4},    {5, 5, 5, 8},     {5, 5, 3, 3},        {-5, -3, 4, 4},
    {12, 6, 40, 30}, {20, 20, 30, 30}, {-kFar, 2, kFar, 5}, {3, -kFar, 9, kFar},
};

// A different value in every pixel, so that XOR and invert show what they touched.
void paint_pattern(Surface& surface) {
    // The channel formulas fit in a byte for the sizes used here: at most 16 * 15 = 240 and 8 * 27
    // = 216. A bitmap wider than 18 or taller than 10 would pass 255.
    Painter painter = surface.painter();
    for (int y = 0; y < surface.size().height; ++y)
        for (int x = 0; x < surface.size().width; ++x)
            painter.set_pixel({x, y}, rgb(x * 15, y * 27, 200 - x - y));
    // Drops the damage caused by painting the pattern. If it stayed, it would cover the whole
    // bitmap and the damage check in first_fault could not fail.
    surface.take_damage();
}

// Reads from before and writes to a copy, so each covered pixel is mixed exactly once. The result
// of a mix comes from mixed, which makes this a model of coverage rather than of the mix formulas.
Bitmap modelled(const Bitmap& before, const Region& clip, const Cover& covers, Rgb colour,
                Mix mix) {
    Bitmap after = before;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (covers({x, y}) && clip.contains({x, y}))
                after.set_pixel(x, y, mixed(before.pixel(x, y), colour, mix));
    return after;
}

// The first pixel where the bitmaps differ, or where a changed pixel lies outside the damage.
std::string first_fault(const Bitmap& before, const Bitmap& expected, const Bitmap& actual,
                        const Region& damage) {
    std::ostringstream out;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            if (expected.pixel(x, y) != actual.pixel(x, y)) {
                out << "pixel (" << x << ", " << y << ") is " << std::hex << actual.pixel(x, y)
                    << ", not " << expected.pixel(x, y);
                return out.str();
            }
            // The check runs one way: damage may be larger than the change, but a changed pixel
            // outside it is a fault.
            if (actual.pixel(x, y) != before.pixel(x, y) && !damage.contains({x, y})) {
                out << "changed pixel (" << x << ", " << y << ") is not in the damage";
                return out.str();
            }
        }
    return {};
}

TEST(SolidShapes, EveryPixelIsTheModelsInEveryClipAndMix) {
    const Size sizes[] = {{17, 9}, {16, 9}, {1, 9}};
    const Mix mixes[] = {Mix::Overpaint, Mix::Xor, Mix::Invert};
    constexpr Rgb kInk = 0x3366CC;
    for (const Size size : sizes) {
        const NamedRegion clips[] = {
            {"whole", Region(Rect{0, 0, size.width, size.height})},
            {"inner", Region(Rect{2, 1, 12, 7})},
            {"hole", with_hole(size, {5, 3, 9, 6})},
            {"two pieces", two_pieces()},
            {"empty", Region()},
        };
        for (const NamedRegion& clip : clips)
            for (const Rect& shape : kShapes)
                for (const Operation& op : kOperations)
                    for (const Mix mix : mixes) {
                        // A new surface for each combination keeps pixels and damage from one
                        // operation out of the next.
                        Surface surface(size);
                        paint_pattern(surface);
                        const Bitmap before = surface.bitmap();
                        Painter painter = surface.painter(clip.region);
                        op.draw(painter, shape, kInk, mix);
                        // The model takes the clip that the painter reports, not the region passed
                        // in, so it holds even if the surface narrows that region.
                        const Bitmap expected =
                            modelled(before, painter.clip(), op.cover(shape), kInk, mix);
                        const std::string fault =
                            first_fault(before, expected, surface.bitmap(), surface.damage());
                        EXPECT_EQ(fault, "")
                            << op.name << " of {" << shape.x0 << ", " << shape.y0 << ", "
                            << shape.x1 << ", " << shape.y1 << "} on " << size.width << " x "
                            << size.height << ", clip " << clip.name << ", mix " << int(mix);
                    }
    }
}

TEST(SolidShapes, BitmapsCompareTheirPixelsNotTheirRowPadding) {
    // A full-width fill stores the rows' padding too; equality must not see it.
    Bitmap filled({5, 3}, 0x111111);
    Painter(filled).fill_rect({0, 0, 5, 3}, 0x222222);
    Bitmap drawn({5, 3}, 0x111111);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            drawn.set_pixel(x, y, 0x222222);
    EXPECT_TRUE(filled == drawn);
    // The last visible pixel of the last row sits right beside any padding, so a comparison that
    // cut rows short would miss it.
    drawn.set_pixel(4, 2, 0x333333);
    EXPECT_FALSE(filled == drawn);
    // Both hold 15 pixels of the same default colour, so they can differ only by their dimensions.
    EXPECT_FALSE(Bitmap({5, 3}) == Bitmap({3, 5}));
}

} // namespace
} // namespace pm::gfx
