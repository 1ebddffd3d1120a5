// Text measured equals text drawn: advances, placements, per-character positions, hit testing,
// fallback glyphs, decorations, and a sample line written as a picture.
#include "font_files.h"

#include "coverage_canvas.h"
#include "fonts/font_registry.h"

#include <gtest/gtest.h>

#include <numeric>

namespace pm::fonts::testing {
namespace {

// Several strings are split in two because a hex escape takes in every hex digit that follows:
// written as one literal, "\x9Fe" would be read as a single longer escape. Keep the break wherever
// an escape is followed by a digit or a letter from a to f.
const char* const kTexts[] = {
    "",
    "x",
    "The quick brown fox jumps over the lazy dog.",
    "Gr\xC3\xBC\xC3\x9F"
    "e, \xE2\x82\xAC"
    "100 \xE2\x80\x94 na\xC3\xAFve",
    "tab\there, line\r\nend",
    "bad \xFF\xC3 bytes \xE2\x82",
    "\xE2\x98\x83 snow \xE2\x98\xA2",
    "iiiiWWWW....mmmm",
};

// Bold, italic and outline names are here because those styles may change advances and ink; the
// last name carries two decorations as well. The loops below stop at no font in particular, so a
// new entry joins every test that walks this list.
const char* const kFonts[] = {
    "8.Helv",      "9.WarpSans",     "10.Courier",         "14.Times New Roman",
    "9.Helv.Bold", "10.Helv.Italic", "12.Tms Rmn.Outline", "12.Courier.Strikeout.Underscore",
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_FONT_PACKAGES(); }
    // GoogleTest builds a new fixture object per test, so no test sees fonts loaded by another. As
    // a member, the registry is constructed before SetUp runs.
    FontRegistry registry{FaceCatalog::system()};
};

TEST_F(LayoutTest, AdvanceIsWhereTheLastPlacementEnds) {
    for (const char* value : kFonts) {
        Font& font = registry.font_from_name_size(value);
        for (const char* text : kTexts) {
            SCOPED_TRACE(::testing::Message() << value << " / " << text);
            const std::vector<GlyphPlacement> placements = font.layout(text);
            // The right edge of the last cell is its x plus its advance. Empty text has no last
            // placement, and calling back() on an empty vector is undefined, hence the separate 0.
            const int end =
                placements.empty() ? 0 : placements.back().x + placements.back().image->advance;
            EXPECT_EQ(font.advance(text), end);
            // Cells must touch: each starts exactly where the one before it ends, so a kerning gap
            // or a rounding step between two glyphs fails here.
            for (std::size_t i = 1; i < placements.size(); ++i)
                EXPECT_EQ(placements[i].x, placements[i - 1].x + placements[i - 1].image->advance);
        }
    }
}

TEST_F(LayoutTest, PerCharacterPositionsAgreeWithLayoutAndHitTesting) {
    for (const char* value : kFonts) {
        Font& font = registry.font_from_name_size(value);
        for (const char* text : kTexts) {
            SCOPED_TRACE(::testing::Message() << value << " / " << text);
            const std::vector<GlyphPlacement> placements = font.layout(text);
            const std::vector<int> xs = font.char_positions(text);
            // There is one boundary before each character and one after the last, so empty text
            // still has one entry. This has to be an ASSERT because the loop below indexes xs by
            // placement.
            ASSERT_EQ(xs.size(), placements.size() + 1);
            for (std::size_t i = 0; i < placements.size(); ++i) {
                EXPECT_EQ(xs[i], placements[i].x);
                EXPECT_EQ(font.x_of_char(text, i), xs[i]);
            }
            EXPECT_EQ(xs.back(), font.advance(text));
            // An index past the end is clamped to the end of the text.
            EXPECT_EQ(font.x_of_char(text, xs.size() + 10), xs.back());

            const std::size_t n = placements.size();
            // Left of the text both rules give 0. At or beyond the right edge they give n, one
            // past the last character; for empty text n is 0 as well.
            EXPECT_EQ(font.char_at_x(text, -5, HitRule::Containing), 0u);
            EXPECT_EQ(font.char_at_x(text, -5, HitRule::Nearest), 0u);
            EXPECT_EQ(font.char_at_x(text, xs.back(), HitRule::Containing), n);
            EXPECT_EQ(font.char_at_x(text, xs.back() + 50, HitRule::Nearest), n);
            // Cells are half-open: a pixel belongs to the cell with xs[hit] <= x < xs[hit + 1]. A
            // zero-width character such as a tab has no pixel that satisfies this, so it can't be
            // hit.
            for (int x = 0; x < xs.back(); ++x) {
                const std::size_t hit = font.char_at_x(text, x, HitRule::Containing);
                ASSERT_LT(hit, n);
                EXPECT_LE(xs[hit], x);
                EXPECT_LT(x, xs[hit + 1]);
                // Nearest: a boundary no farther from x than the other side of that cell.
                const std::size_t near = font.char_at_x(text, x, HitRule::Nearest);
                EXPECT_TRUE(near == hit || near == hit + 1) << "x " << x;
                // The extra pixel lets the midpoint round either way. In a cell from 10 to 15, x
                // 12 is 2 and 3 pixels from the edges and both answers pass; for x 11 the
                // distances are 1 and 4, and only the left edge does.
                const int other = near == hit ? xs[hit + 1] : xs[hit];
                EXPECT_LE(std::abs(xs[near] - x), std::abs(other - x) + 1) << "x " << x;
            }
        }
    }
}

TEST_F(LayoutTest, DrawnPiecesLineUpWithTheMeasuredWhole) {
    // Drawing a text in two pieces, the second at the width measured for the first, gives the
    // same pixels as drawing it whole: no kerning or rounding makes the measure lie.
    for (const char* value : kFonts) {
        Font& font = registry.font_from_name_size(value);
        for (const char* text : kTexts) {
            SCOPED_TRACE(::testing::Message() << value << " / " << text);
            const std::string s = text;
            // The cut is a byte offset and must not fall inside a UTF-8 sequence. A space is
            // always a safe place, and the texts without one are plain ASCII, so halving them is
            // fine too: the 16 bytes of the last text split 8 and 8, while "x" gives an empty
            // first piece.
            const std::size_t cut = s.find(' ') == std::string::npos ? s.size() / 2 : s.find(' ');
            CoverageCanvas whole(600, 60), pieces(600, 60);
            const int end = whole.draw_text(font, s, 10, 40);
            // The returned pen position, not a separately computed one, becomes the start of the
            // second piece, so a wrong return value shifts the pixels compared at the end.
            const int mid = pieces.draw_text(font, s.substr(0, cut), 10, 40);
            EXPECT_EQ(mid, 10 + font.advance(s.substr(0, cut)));
            EXPECT_EQ(pieces.draw_text(font, s.substr(cut), mid, 40), end);
            EXPECT_EQ(end, 10 + font.advance(s));
            EXPECT_TRUE(whole == pieces);
        }
    }
}

TEST_F(LayoutTest, InkStaysNearTheMeasuredBox) {
    // Ink may overhang the advance box by the slant of an italic or a glyph's side bearing,
    // never by a whole character.
    for (const char* value : kFonts) {
        SCOPED_TRACE(value);
        Font& font = registry.font_from_name_size(value);
        const std::string text = "Measured equals drawn";
        CoverageCanvas canvas(600, 80);
        canvas.draw_text(font, text, 20, 50);
        const InkBounds ink = canvas.ink_bounds();
        // The allowance scales with the font: an average width of 6 lets ink start up to 4 pixels
        // left of the pen position and end up to 4 past the advance.
        const int slack = font.metrics().ave_char_width / 2 + 1;
        EXPECT_GE(ink.x0, 20 - slack);
        EXPECT_LE(ink.x1, 20 + font.advance(text) + slack);
        // Rows grow downwards, so the ascender is subtracted from baseline row 50 and the
        // descender added, with one spare row on each side.
        EXPECT_GE(ink.y0, 50 - font.metrics().ascender - 1);
        EXPECT_LE(ink.y1, 50 + font.metrics().descender + 1);
    }
}

TEST_F(LayoutTest, EachIllFormedPartIsOneReplacementCharacter) {
    Font& font = registry.font_from_name_size("10.Helv");
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string drawn;
    };
    // The number of replacements depends on how far a sequence was still valid. E2 82 is a good
    // start of a three-byte form, so both bytes become one U+FFFD and the z survives. C0 can't
    // start any sequence and A0 can't follow ED, so in those cases each byte is replaced on its
    // own.
    const Case cases[] = {
        {"well formed", "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E4\u20AC\U0001F600"},
        {"stray continuation", "a\x80z", U"a\uFFFDz"},
        {"lone lead at end", "a\xC3", U"a\uFFFD"},
        {"truncated three-byte then ascii", "\xE2\x82z", U"\uFFFDz"},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"invalid lead",
         "\xFF"
         "a",
         U"\uFFFDa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GlyphPlacement> placements = font.layout(c.bytes);
        ASSERT_EQ(placements.size(), c.drawn.size());
        // Addresses are compared, not pixels: layout and glyph() must hand out the same stored
        // image for a code point.
        for (std::size_t i = 0; i < placements.size(); ++i)
            EXPECT_EQ(placements[i].image, &font.glyph(c.drawn[i])) << "character " << i;
    }
    EXPECT_GT(font.glyph(0xFFFD).width, 0);
}

TEST_F(LayoutTest, ControlCharactersHaveNoWidth) {
    Font& font = registry.font_from_name_size("10.Helv");
    // Tabs, line ends and other controls have no width and no ink.
    for (char32_t control : {U'\t', U'\r', U'\n', U'\0', char32_t{0x7F}, char32_t{0x85}}) {
        EXPECT_EQ(font.glyph(control).advance, 0);
        EXPECT_EQ(font.glyph(control).width, 0);
    }
    EXPECT_EQ(font.advance("ab\tcd"), font.advance("abcd"));
    // The tab still gets a placement, so placement indices keep matching character indices even
    // though the width is that of "abcd".
    EXPECT_EQ(font.layout("ab\tcd").size(), 5u);
}

TEST_F(LayoutTest, GlyphsMissingFromTheFaceComeFromAnotherFace) {
    FontFolder folder(
        {kLiberationDir / "LiberationSans-Regular.ttf", kDejaVuDir / "DejaVuSans.ttf"});
    FontRegistry only(FaceCatalog::from_directories(folder.as_list()));
    Font& font = only.font_from_name_size("10.Liberation Sans");
    // If the name resolved to the other face, the snowman would need no fallback and the checks
    // below would prove nothing.
    ASSERT_EQ(font.metrics().family, "Liberation Sans");
    // The snowman is in DejaVu Sans only; U+10FFFD is in no face.
    const GlyphImage& snowman = font.glyph(0x2603);
    const GlyphImage& nowhere = font.glyph(0x10FFFD);
    EXPECT_GT(snowman.width, 0);
    // A snowman drawn with the missing-glyph shape would have the same bytes as U+10FFFD, which no
    // face supplies.
    EXPECT_NE(snowman.bytes, nowhere.bytes);

    // Without the other face the missing-glyph shape stands in.
    FontFolder alone({kLiberationDir / "LiberationSans-Regular.ttf"});
    FontRegistry single(FaceCatalog::from_directories(alone.as_list()));
    Font& lonely = single.font_from_name_size("10.Liberation Sans");
    EXPECT_EQ(lonely.glyph(0x2603).bytes, lonely.glyph(0x10FFFD).bytes);
}

TEST_F(LayoutTest, GlyphAddressesStayValidAsTheCacheGrows) {
    Font& font = registry.font_from_name_size("9.Helv");
    const std::vector<GlyphPlacement> first = font.layout("stable");
    // This is a copy, so it can still be compared if the image itself were moved or overwritten.
    const std::vector<std::uint8_t> s_bytes = first[0].image->bytes;
    // Asking for 1280 further code points makes the glyph store grow while the placements in first
    // still hold pointers into it.
    for (char32_t cp = 0x100; cp < 0x600; ++cp)
        font.glyph(cp);
    EXPECT_EQ(first[0].image, &font.glyph('s'));
    EXPECT_EQ(first[0].image->bytes, s_bytes);
}

TEST_F(LayoutTest, DecorationsSpanTheTextOnTheirRows) {
    Font& font = registry.font_from_name_size("12.Courier.Strikeout.Underscore");
    const std::vector<Decoration> lines = font.decorations();
    ASSERT_EQ(lines.size(), 2u);
    const FontMetrics& m = font.metrics();
    // The underscore comes first in the list although the font name puts Strikeout first.
    EXPECT_EQ(lines[0].offset, m.underscore_offset);
    EXPECT_EQ(lines[1].offset, m.strikeout_offset);

    CoverageCanvas canvas(300, 60);
    const int baseline_row = 40;
    const int end = canvas.draw_text(font, "a b", 5, baseline_row);
    // The line must fill every column from 5 up to but not including end, the space between the
    // letters included. Columns 4 and end must stay blank, so it neither starts early nor runs
    // over.
    for (const Decoration& d : lines)
        for (int row = baseline_row + d.offset; row < baseline_row + d.offset + d.thickness;
             ++row) {
            EXPECT_EQ(canvas.at(4, row), 0) << "row " << row;
            for (int x = 5; x < end; ++x)
                EXPECT_EQ(canvas.at(x, row), 0xFF) << x << "," << row;
            EXPECT_EQ(canvas.at(end, row), 0) << "row " << row;
        }
    EXPECT_TRUE(registry.font_from_name_size("12.Courier").decorations().empty());
}

TEST_F(LayoutTest, SampleLinesPicture) {
    CoverageCanvas canvas(640, 200);
    int top = 4;
    for (const char* value : kFonts) {
        SCOPED_TRACE(value);
        Font& font = registry.font_from_name_size(value);
        // Here top is the upper edge of the line, and the baseline lies one ascender below it.
        // Adding the descender and a gap of 4 rows gives the next top, so fonts of different
        // heights don't overlap.
        const int baseline_row = top + font.metrics().ascender;
        canvas.draw_text(font,
                         std::string(value) + "  Clipboard: Gr\xC3\xBC\xC3\x9F"
                                              "e \xE2\x82\xAC 0123 \xFF",
                         4, baseline_row);
        // Each non-zero pixel counts as one whatever its coverage; the low threshold only catches
        // a line that came out blank or nearly so.
        int ink = 0;
        for (int y = top; y < baseline_row + font.metrics().descender; ++y)
            for (int x = 0; x < 640; ++x)
                ink += canvas.at(x, y) != 0;
        EXPECT_GT(ink, 100);
        top = baseline_row + font.metrics().descender + 4;
    }
    // Look at it: tests/fonts/font_samples.pgm in the build folder.
    ASSERT_TRUE(canvas.write_pgm("font_samples.pgm"));
}

} // namespace
} // namespace pm::fonts::testing
