// Shaped text: joining, reordering, marks, conjuncts, colour emoji and Hangul, as the GPI and the
// edit control get them from Font::shape.
#include "coverage_canvas.h"
#include "font_files.h"

#include "fonts/font_registry.h"

#include <gtest/gtest.h>

namespace pm::fonts::testing {
namespace {

const std::filesystem::path kNotoDir = "/usr/share/fonts/truetype/noto";

class ShapingTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_FONT_PACKAGES(); }
    FontRegistry registry{FaceCatalog::system()};
    Font& font = registry.font_from_name_size("12.Helv");
};

TEST_F(ShapingTest, ArabicLettersTakeTheirJoiningForms) {
    // Three beh: initial, medial and final forms, none of them the isolated glyph.
    const ShapedText shaped = font.shape(U"\u0628\u0628\u0628");
    ASSERT_EQ(shaped.glyphs.size(), 3u);
    for (const GlyphPlacement& g : shaped.glyphs)
        EXPECT_NE(g.image, &font.glyph(0x0628));
    // Right to left: the first letter is the right-most cell.
    EXPECT_GT(shaped.cells[0].x, shaped.cells[1].x);
    EXPECT_GT(shaped.cells[1].x, shaped.cells[2].x);
    EXPECT_EQ(shaped.cells[0].level, 1);
}

TEST_F(ShapingTest, ARightToLeftRunIsReversedBetweenLeftToRightText) {
    // "ab", Hebrew alef bet, "cd".
    const ShapedText shaped = font.shape(U"ab \u05D0\u05D1 cd");
    ASSERT_EQ(shaped.glyphs.size(), 8u);
    EXPECT_EQ(shaped.glyphs[3].image, &font.glyph(0x05D1)) << "bet is shown before alef";
    EXPECT_EQ(shaped.glyphs[4].image, &font.glyph(0x05D0));
    EXPECT_EQ(shaped.glyphs[7].image, &font.glyph('d'));
    int width = 0;
    for (const CharCell& cell : shaped.cells)
        width += cell.width;
    EXPECT_EQ(width, shaped.width) << "the cells share out the whole width";
    EXPECT_EQ(font.advance("ab \xD7\x90\xD7\x91 cd"), shaped.width);
}

TEST_F(ShapingTest, AMarkSitsOnItsBaseAndTakesNoCell) {
    // a with a combining ring above and a combining dot below: one cluster.
    const ShapedText shaped = font.shape(U"a\u030A\u0323b");
    EXPECT_EQ(shaped.cells[1].width, 0);
    EXPECT_EQ(shaped.cells[2].width, 0);
    EXPECT_EQ(shaped.cells[0].width + shaped.cells[3].width, shaped.width);
    EXPECT_EQ(shaped.cells[3].x, shaped.cells[0].width);
    // Each mark's ink over or under the base, not after it.
    for (const GlyphPlacement& g : shaped.glyphs) {
        if (g.image != &font.glyph('b')) {
            EXPECT_LE(g.x + g.image->bearing_x + g.image->width, shaped.cells[3].x + 1);
        }
    }
}

TEST_F(ShapingTest, DevanagariConjunctsAreNarrowerThanTheirLetters) {
    if (!files_exist({kNotoDir / "NotoSansDevanagari-Regular.ttf"}))
        GTEST_SKIP() << "fonts-noto-core is not installed";
    // ka, virama, ssa: one conjunct glyph, narrower than the three glyphs side by side.
    const std::u32string kssa = U"\u0915\u094D\u0937";
    const ShapedText shaped = font.shape(kssa);
    int apart = 0;
    for (char32_t c : kssa)
        apart += font.glyph(c).advance;
    EXPECT_LT(shaped.width, apart);
    EXPECT_LT(shaped.glyphs.size(), 3u);
}

TEST_F(ShapingTest, EmojiAreColourBitmapsOfTheLineHeight) {
    if (!files_exist({kNotoDir / "NotoColorEmoji.ttf"}))
        GTEST_SKIP() << "fonts-noto-color-emoji is not installed";
    const GlyphImage& grin = font.glyph(0x1F600);
    ASSERT_FALSE(grin.colour.empty());
    EXPECT_TRUE(grin.bytes.empty());
    const int line = font.metrics().line_height;
    EXPECT_GE(grin.height, line * 3 / 4);
    EXPECT_LE(grin.height, line * 5 / 4);
    EXPECT_GT(grin.advance, 0);
    // A heart with the emoji selector comes in colour too; without it, from the text face.
    const ShapedText heart = font.shape(U"\u2764\uFE0F");
    ASSERT_FALSE(heart.glyphs.empty());
    EXPECT_FALSE(heart.glyphs[0].image->colour.empty());
    EXPECT_TRUE(font.glyph(0x2764).colour.empty());
}

// Korean comes from an installed face that covers Hangul: each character of a line is drawn as a
// shape of its own, none as the missing-glyph box that a character no face has gets.
TEST_F(ShapingTest, HangulIsDrawnWithoutMissingGlyphBoxes) {
    if (!files_exist({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"}))
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    const auto alone = [&](std::string_view utf8) {
        CoverageCanvas canvas(48, 32);
        canvas.draw_text(font, utf8, 4, 24);
        return canvas;
    };
    const CoverageCanvas missing = alone("\u0378"); // unassigned: no face has it
    ASSERT_NE(missing, CoverageCanvas(48, 32)) << "the missing-glyph box has ink";
    const std::string_view line = "\uD55C\uAD6D\uC5B4 \uD14D\uC2A4\uD2B8 \u3131\u314F";
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = line[at] == ' ' ? 1 : 3;
        const std::string_view character = line.substr(at, length);
        at += length;
        if (character == " ")
            continue;
        const CoverageCanvas drawn = alone(character);
        EXPECT_NE(drawn, missing) << character << " is drawn as the missing-glyph box";
        const InkBounds ink = drawn.ink_bounds();
        EXPECT_GT(ink.x1 - ink.x0, 1) << character << " has ink";
    }
    CoverageCanvas whole(400, 32);
    whole.draw_text(font, line, 4, 24);
    EXPECT_TRUE(whole.write_pgm("hangul_line.pgm"));
}

} // namespace
} // namespace pm::fonts::testing
