// Synthetic bold and outline on small coverage images, and their effect on a whole font.
#include "coverage_canvas.h"

#include "fonts/font_registry.h"
#include "fonts/glyph_effects.h"

#include <gtest/gtest.h>

#include <string>

namespace pm::fonts::testing {
namespace {

// Rows of '#' (255), '+' (128) and '.' (0).
GlyphImage image_of(std::initializer_list<std::string> rows, int bearing_x, int bearing_y,
                    int advance) {
    // The width is taken from the first row, so every row must have the same length. Rows are
    // stored without padding, hence a pitch equal to the width. An empty list gives an image of 0
    // by 0 that still has an advance, like a space.
    GlyphImage g;
    g.height = static_cast<int>(rows.size());
    g.width = g.height ? static_cast<int>(rows.begin()->size()) : 0;
    g.pitch = g.width;
    g.bearing_x = bearing_x;
    g.bearing_y = bearing_y;
    g.advance = advance;
    for (const std::string& row : rows)
        for (char c : row)
            g.bytes.push_back(c == '#' ? 255 : c == '+' ? 128 : 0);
    return g;
}

// Any coverage strictly between 0 and 255 becomes '+', so comparisons through this text do not
// tell one grey from another.
std::vector<std::string> rows_of(const GlyphImage& g) {
    std::vector<std::string> rows;
    for (int y = 0; y < g.height; ++y) {
        std::string row;
        for (int x = 0; x < g.width; ++x)
            row += g.coverage(x, y) == 255 ? '#' : g.coverage(x, y) == 0 ? '.' : '+';
        rows.push_back(row);
    }
    return rows;
}

// The image gains a column on the right and ink spreads into the pixel beside it, so "#." becomes
// "##.". The advance grows with it from 4 to 5, while the bearings stay because the left and top
// edges do not move.
TEST(GlyphEffects, EmboldenSmearsOnePixelRight) {
    GlyphImage g = image_of({"#.", "+.", ".#"}, 1, 3, 4);
    embolden(g);
    EXPECT_EQ(rows_of(g), (std::vector<std::string>{"##.", "++.", ".##"}));
    EXPECT_EQ(g.advance, 5);
    EXPECT_EQ(g.bearing_x, 1);
    EXPECT_EQ(g.bearing_y, 3);

    // A glyph without pixels gets no new column, but its advance must still grow so that spaces
    // keep step with the letters.
    GlyphImage space = image_of({}, 0, 0, 3);
    embolden(space);
    EXPECT_EQ(space.advance, 4);
    EXPECT_EQ(space.width, 0);
}

// The image grows by one pixel on every side, so 3 by 3 becomes 5 by 5 and the original shape
// turns into the empty middle. The left bearing drops from 2 to 1 and the top one rises from 5 to
// 6, which keeps the shape in place on the baseline.
TEST(GlyphEffects, HollowKeepsTheRimOutsideTheShape) {
    GlyphImage g = image_of({"###", "###", "###"}, 2, 5, 4);
    hollow(g);
    EXPECT_EQ(rows_of(g), (std::vector<std::string>{
                              "#####",
                              "#...#",
                              "#...#",
                              "#...#",
                              "#####",
                          }));
    EXPECT_EQ(g.bearing_x, 1);
    EXPECT_EQ(g.bearing_y, 6);
    EXPECT_EQ(g.advance, 5);
}

// An empty catalog forces the built-in font, so this test runs without the font packages. Three
// characters at one extra pixel each explain the + 3.
TEST(GlyphEffects, BuiltInFontSynthesisesBoldAndOutline) {
    FontRegistry registry(FaceCatalog::from_directories({}));
    Font& plain = registry.font_from_name_size("9.Helv");
    Font& bold = registry.font_from_name_size("9.Helv.Bold");
    Font& outline = registry.font_from_name_size("9.Helv.Outline");
    ASSERT_EQ(plain.metrics().family, "Built-in");
    EXPECT_EQ(bold.advance("abc"), plain.advance("abc") + 3);
    EXPECT_EQ(outline.advance("abc"), plain.advance("abc") + 3);
    EXPECT_EQ(bold.metrics().max_char_width, plain.metrics().max_char_width + 1);
    EXPECT_EQ(bold.metrics().weight, Weight::Bold);
    // The vertical bar is one full column: bold makes it two, outline a hollow rim.
    EXPECT_EQ(rows_of(bold.glyph('|'))[0], "..##..");
    // The rim closes over the top of the bar, so a row further down is needed to see its two sides
    // with the gap between them.
    EXPECT_EQ(rows_of(outline.glyph('|'))[3], "..#.#..");
}

} // namespace
} // namespace pm::fonts::testing
