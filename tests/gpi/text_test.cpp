// Text: boxes measured as drawn, WinDrawText's alignment, erasing, clipping, mnemonics, fonts.
#include "gpi_fixture.h"

#include <cstring>
#include <limits>

namespace pm::gpi::testing {
namespace {

constexpr gfx::Rgb kPaper = 0xFFFFFF;

// The pixels that differ from the paper, in window coordinates.
struct Ink {
    // The start values lie outside the bitmap, so the first ink pixel replaces all four. With no
    // ink they stay as they are and mean nothing, so look at any() first.
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1; // inclusive
    int count = 0;
    bool any() const { return count > 0; }
};

class TextTest : public GpiTest {
protected:
    TextTest() : GpiTest({160, 48}) {}
    void SetUp() override {
        GpiTest::SetUp();
        bitmap_.fill(kPaper);
    }
    Ink ink(gfx::Rgb paper = kPaper) const {
        Ink k;
        for (int y = 0; y < bitmap_.height(); ++y)
            for (int x = 0; x < bitmap_.width(); ++x)
                if (pixel(x, y) != paper) {
                    k.left = std::min(k.left, x);
                    k.right = std::max(k.right, x);
                    k.bottom = std::min(k.bottom, y);
                    k.top = std::max(k.top, y);
                    ++k.count;
                }
        return k;
    }
    // The points are relative to the start of the text on the baseline, with y upwards; the length
    // passed is in bytes.
    std::vector<POINTL> text_box(const char* text) {
        std::vector<POINTL> box(TXTBOX_COUNT);
        EXPECT_TRUE(GpiQueryTextBox(hps_, LONG(std::strlen(text)), text, TXTBOX_COUNT, box.data()));
        return box;
    }
    LONG width_of(const char* text) {
        const auto box = text_box(text);
        return box[TXTBOX_TOPRIGHT].x - box[TXTBOX_BOTTOMLEFT].x;
    }
    // With DT_QUERYEXTENT the call writes the line's own rectangle into its argument and draws
    // nothing. The rectangle is passed by value, so the caller's stays as it was.
    RECTL extent(const char* text, RECTL rect, ULONG flags) {
        WinDrawText(hps_, -1, text, &rect, CLR_BLACK, CLR_WHITE, flags | DT_QUERYEXTENT);
        return rect;
    }
    void draw(const char* text, RECTL rect, ULONG flags, LONG fore = CLR_NEUTRAL,
              LONG back = CLR_PALEGRAY) {
        WinDrawText(hps_, -1, text, &rect, fore, back, flags);
    }
    // Gives back what was drawn and leaves a blank bitmap, so that a second way of drawing can be
    // compared with the first pixel by pixel.
    gfx::Bitmap snapshot_and_clear() {
        gfx::Bitmap copy = bitmap_;
        bitmap_.fill(kPaper);
        return copy;
    }
};

TEST_F(TextTest, TextBoxPointsDescribeTheAdvanceAndTheFontsExtents) {
    REQUIRE_FONT_PACKAGES();
    FONTMETRICS metrics{};
    ASSERT_TRUE(GpiQueryFontMetrics(hps_, sizeof metrics, &metrics));
    const auto box = text_box("Changed ");
    EXPECT_EQ(box[TXTBOX_TOPLEFT].x, 0);
    EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].x, 0);
    EXPECT_EQ(box[TXTBOX_TOPLEFT].y, metrics.lMaxAscender);
    EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].y, -metrics.lMaxDescender);
    EXPECT_EQ(box[TXTBOX_TOPRIGHT].y, metrics.lMaxAscender);
    EXPECT_EQ(box[TXTBOX_BOTTOMRIGHT].y, -metrics.lMaxDescender);
    EXPECT_EQ(box[TXTBOX_TOPRIGHT].x, box[TXTBOX_CONCAT].x);
    EXPECT_EQ(box[TXTBOX_BOTTOMRIGHT].x, box[TXTBOX_CONCAT].x);
    EXPECT_EQ(box[TXTBOX_CONCAT].y, 0);
    EXPECT_EQ(metrics.lMaxAscender + metrics.lMaxDescender, metrics.lMaxBaselineExt);
    // Blanks count, and widths add up.
    EXPECT_GT(width_of("Changed "), width_of("Changed"));
    // The sum holds because the text is split between letters that do not change each other's
    // width; the later test that draws a text in two parts relies on the same property.
    EXPECT_EQ(width_of("A-Prepend "), width_of("A-") + width_of("Prepend "));
    EXPECT_EQ(width_of(""), 0);
    // Fewer points than TXTBOX_COUNT fill only those.
    POINTL two[3] = {{9, 9}, {9, 9}, {9, 9}};
    ASSERT_TRUE(GpiQueryTextBox(hps_, 3, "Clp", 2, two));
    EXPECT_EQ(two[2].x, 9);
}

TEST_F(TextTest, WhatIsMeasuredIsWhatIsDrawn) {
    REQUIRE_FONT_PACKAGES();
    const POINTL start{10, 20};
    ASSERT_EQ(GpiCharStringAt(hps_, &start, 8, "Hallo Wm"), GPI_OK);
    const auto box = text_box("Hallo Wm");
    const Ink k = ink();
    ASSERT_TRUE(k.any());
    EXPECT_GE(k.left, start.x);
    EXPECT_LT(k.right, start.x + box[TXTBOX_CONCAT].x);
    EXPECT_GE(k.bottom, start.y + box[TXTBOX_BOTTOMLEFT].y);
    EXPECT_LT(k.top, start.y + box[TXTBOX_TOPLEFT].y);
    EXPECT_EQ(k.bottom, start.y) << "letters without descenders stand on the baseline row";
    POINTL after{};
    ASSERT_TRUE(GpiQueryCurrentPosition(hps_, &after));
    // This is what lets GpiCharString go on where the last string stopped, as the two-part drawing
    // below does.
    EXPECT_EQ(after.x, start.x + box[TXTBOX_CONCAT].x);
    EXPECT_EQ(after.y, start.y);

    // Drawing in two parts, the second at the current position, gives the same pixels.
    const gfx::Bitmap whole = snapshot_and_clear();
    ASSERT_EQ(GpiCharStringAt(hps_, &start, 4, "Hall"), GPI_OK);
    ASSERT_EQ(GpiCharString(hps_, 4, "o Wm"), GPI_OK);
    EXPECT_EQ(bitmap_, whole);
}

TEST_F(TextTest, RightToLeftTextIsDrawnInItsOrderAndArabicJoined) {
    REQUIRE_FONT_PACKAGES();
    // Hebrew alef bet gimel: drawn whole, it is gimel, bet, alef from the left.
    const char* const alef = "\xD7\x90";
    const char* const bet = "\xD7\x91";
    const char* const gimel = "\xD7\x92";
    const POINTL start{10, 20};
    // The length counts bytes: three letters of two bytes each. They are stored alef first and
    // appear with alef at the right.
    ASSERT_EQ(GpiCharStringAt(hps_, &start, 6, "\xD7\x90\xD7\x91\xD7\x92"), GPI_OK);
    EXPECT_EQ(width_of("\xD7\x90\xD7\x91\xD7\x92"),
              width_of(alef) + width_of(bet) + width_of(gimel));
    const gfx::Bitmap whole = snapshot_and_clear();
    // One letter at a time there is nothing to reorder, so drawing them last to first gives the
    // picture of the whole word.
    ASSERT_EQ(GpiCharStringAt(hps_, &start, 2, gimel), GPI_OK);
    ASSERT_EQ(GpiCharString(hps_, 2, bet), GPI_OK);
    ASSERT_EQ(GpiCharString(hps_, 2, alef), GPI_OK);
    EXPECT_EQ(bitmap_, whole);

    // Four beh joined are not four isolated beh side by side, and stay in their measured box.
    bitmap_.fill(kPaper);
    const char* const beh = "\xD8\xA8";
    const char* const behs = "\xD8\xA8\xD8\xA8\xD8\xA8\xD8\xA8";
    ASSERT_EQ(GpiCharStringAt(hps_, &start, 8, behs), GPI_OK);
    const Ink joined = ink();
    ASSERT_TRUE(joined.any());
    // One pixel of slack at either side, which the Latin text above does not get: the ink of
    // joined letters may reach just past the advance.
    EXPECT_GE(joined.left, start.x - 1);
    EXPECT_LT(joined.right, start.x + width_of(behs) + 1);
    POINTL after{};
    ASSERT_TRUE(GpiQueryCurrentPosition(hps_, &after));
    EXPECT_EQ(after.x, start.x + width_of(behs));
    const gfx::Bitmap shaped = snapshot_and_clear();
    // Back to the start for the second drawing. Each call sees a single beh with no neighbour to
    // join, so the isolated form is drawn four times.
    GpiMove(hps_, &start);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(GpiCharString(hps_, 2, beh), GPI_OK);
    EXPECT_NE(bitmap_, shaped);
}

TEST_F(TextTest, AlignmentPlacesTheLineInTheRectangle) {
    REQUIRE_FONT_PACKAGES();
    const RECTL rect{20, 8, 140, 40};
    const LONG width = width_of("Clp 7");
    const LONG ascender = text_box("Clp 7")[TXTBOX_TOPLEFT].y;
    const LONG descender = -text_box("Clp 7")[TXTBOX_BOTTOMLEFT].y;
    const RECTL left = extent("Clp 7", rect, DT_LEFT | DT_TOP);
    EXPECT_EQ(left.xLeft, rect.xLeft);
    EXPECT_EQ(left.xRight, rect.xLeft + width);
    EXPECT_EQ(left.yTop, rect.yTop);
    EXPECT_EQ(left.yBottom, rect.yTop - ascender - descender);
    const RECTL right = extent("Clp 7", rect, DT_RIGHT | DT_BOTTOM);
    EXPECT_EQ(right.xRight, rect.xRight);
    EXPECT_EQ(right.yBottom, rect.yBottom);
    const RECTL centre = extent("Clp 7", rect, DT_CENTER | DT_VCENTER);
    EXPECT_LE(std::abs((centre.xLeft - rect.xLeft) - (rect.xRight - centre.xRight)), 1);
    EXPECT_LE(std::abs((centre.yBottom - rect.yBottom) - (rect.yTop - centre.yTop)), 1);

    // The drawn pixels of a centred line are those of a left-aligned one moved to its place.
    draw("Clp 7", rect, DT_CENTER | DT_VCENTER);
    const gfx::Bitmap centred = snapshot_and_clear();
    // The rectangle starts at the centred line's left edge but keeps its full height, so
    // DT_VCENTER finds the same baseline.
    draw("Clp 7", {centre.xLeft, rect.yBottom, rect.xRight, rect.yTop}, DT_LEFT | DT_VCENTER);
    EXPECT_EQ(bitmap_, centred);
}

// A rectangle over the whole LONG range (a caller's "no limit") is wider than a LONG can say;
// the whole line still fits in it unbroken and is centred at its middle.
TEST_F(TextTest, ARectangleOverTheWholeCoordinateRangeCentresTheLine) {
    REQUIRE_FONT_PACKAGES();
    const LONG edge = std::numeric_limits<LONG>::max();
    // Symmetric about 0, so the two edges of a centred line add up to 0, or to 1 either way for an
    // odd width: -15 and 16 for a width of 31.
    const RECTL whole{-edge, -edge, edge, edge};
    const RECTL centre = extent("Clp 7", whole, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    EXPECT_EQ(centre.xRight - centre.xLeft, width_of("Clp 7"));
    EXPECT_LE(std::abs(centre.xLeft + centre.xRight), 1);
    EXPECT_LE(std::abs(centre.yBottom + centre.yTop), 1);
}

TEST_F(TextTest, EraseRectFillsTheFieldAndTextStaysInside) {
    REQUIRE_FONT_PACKAGES();
    const RECTL field{30, 10, 70, 30};
    // The text is far wider than the 40 pixels of the field and centred, so without clipping it
    // would spill over both sides.
    draw("A-Prepend and much more text", field, DT_VCENTER | DT_ERASERECT | DT_CENTER);
    int text_pixels = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 160; ++x) {
            const bool inside =
                x >= field.xLeft && x < field.xRight && y >= field.yBottom && y < field.yTop;
            if (!inside)
                EXPECT_EQ(pixel(x, y), kPaper) << "outside the field at " << x << "," << y;
            else if (pixel(x, y) != 0xCCCCCC)
                ++text_pixels;
        }
    // Guards against passing with no text at all, which the loop alone would accept.
    EXPECT_GT(text_pixels, 20);
    // An empty text leaves the field erased and blank.
    draw("", field, DT_VCENTER | DT_ERASERECT);
    // The ink here is the field itself, 40 by 20 pixels that are no longer paper; nothing was
    // painted outside it.
    EXPECT_EQ(ink(kPaper).count, 40 * 20);
    EXPECT_EQ(pixel(50, 20), 0xCCCCCCu);
}

TEST_F(TextTest, RgbModeDrawsColourSevenAsBlueSeven) {
    REQUIRE_FONT_PACKAGES();
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
    // With the table in RGB mode 7 is the colour 0x000007 and not a colour index.
    draw("HHH", {0, 0, 160, 48}, DT_VCENTER | DT_ERASERECT, 7, 0x336699);
    // Counts exact matches, as pixels at the edge of a stem may be a blend with the background.
    int fully_covered = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 160; ++x)
            fully_covered += pixel(x, y) == 0x000007;
    EXPECT_GT(fully_covered, 10) << "the stems of H are solid colour 0x000007";
    EXPECT_EQ(pixel(0, 0), 0x336699u);
}

TEST_F(TextTest, MnemonicUnderlinesOnlyTheMarkedLetter) {
    REQUIRE_FONT_PACKAGES();
    const RECTL rect{10, 10, 150, 40};
    draw("File", rect, DT_LEFT | DT_VCENTER, CLR_BLACK, CLR_WHITE);
    const gfx::Bitmap plain = snapshot_and_clear();
    // The marker must not take up room: the letters land where they did before, so the two
    // pictures differ in the underline and nowhere else.
    draw("F~ile", rect, DT_LEFT | DT_VCENTER | DT_MNEMONIC, CLR_BLACK, CLR_WHITE);
    // The marked i covers the columns from the width of "F" to the width of "Fi", counted from the
    // rectangle's left edge.
    const LONG f = width_of("F");
    const LONG fi = width_of("Fi");
    const RECTL line = extent("File", rect, DT_LEFT | DT_VCENTER);
    // The box's bottom is the negated descender, so subtracting it goes up from the line's bottom
    // to the baseline: bottom 18 and box -4 give 22.
    const LONG baseline = line.yBottom - text_box("File")[TXTBOX_BOTTOMLEFT].y;
    int changed = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 160; ++x) {
            // A snapshot is a plain bitmap with rows from the top, so y is turned round by hand:
            // 47 is the height 48 less one.
            if (bitmap_.pixel(x, 47 - y) == plain.pixel(x, 47 - y))
                continue;
            ++changed;
            EXPECT_GE(x, rect.xLeft + f);
            EXPECT_LT(x, rect.xLeft + fi);
            EXPECT_LT(y, baseline) << "the underline is below the baseline";
            EXPECT_EQ(pixel(x, y), 0x000000u);
        }
    // A line one pixel thick under the whole letter changes this many pixels, a thicker one more.
    EXPECT_GE(changed, fi - f);
}

TEST_F(TextTest, WordBreakDrawsOneLineAndSaysWhereTheNextStarts) {
    REQUIRE_FONT_PACKAGES();
    const char* text = "alpha beta gamma";
    RECTL narrow{0, 0, width_of("alpha beta") + 1, 48};
    // "alpha beta" is 10 bytes and the blank after it is used as well, so the next line starts at
    // 11. Without DT_WORDBREAK all 16 bytes are used even though they do not fit, and with a
    // length of 5 the text ends there.
    EXPECT_EQ(WinDrawText(hps_, -1, text, &narrow, CLR_BLACK, CLR_WHITE, DT_WORDBREAK), 11);
    EXPECT_EQ(WinDrawText(hps_, -1, text, &narrow, CLR_BLACK, CLR_WHITE, 0), 16);
    EXPECT_EQ(WinDrawText(hps_, 5, text, &narrow, CLR_BLACK, CLR_WHITE, DT_WORDBREAK), 5);
}

TEST_F(TextTest, TextAttrsTakesThePresentationSpacesColours) {
    REQUIRE_FONT_PACKAGES();
    ASSERT_TRUE(GpiSetColor(hps_, CLR_RED));
    ASSERT_TRUE(GpiSetBackColor(hps_, CLR_YELLOW));
    // Blue and green are decoys: DT_TEXTATTRS must ignore them for the red and yellow set just
    // before.
    draw("HH", {0, 0, 40, 20}, DT_TEXTATTRS | DT_ERASERECT, CLR_BLUE, CLR_GREEN);
    EXPECT_EQ(pixel(39, 19), 0xFFFF00u);
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            red += pixel(x, y) == 0xFF0000;
    EXPECT_GT(red, 5);
    RECTL r{0, 0, 10, 10};
    EXPECT_EQ(WinDrawText(hps_, -1, "x", &r, 99, CLR_WHITE, 0), 0);
    EXPECT_EQ(last_error(), PMERR_INVALID_COLOR);
}

TEST_F(TextTest, CharStringBackMixOverpaintsTheCharacterBox) {
    REQUIRE_FONT_PACKAGES();
    ASSERT_TRUE(GpiSetBackColor(hps_, CLR_PALEGRAY));
    const POINTL at{5, 20};
    ASSERT_EQ(GpiCharStringAt(hps_, &at, 2, "ab"), GPI_OK);
    EXPECT_EQ(pixel(5, 20 + 2), kPaper) << "BM_LEAVEALONE is the default";
    ASSERT_TRUE(GpiSetBackMix(hps_, BM_OVERPAINT));
    ASSERT_EQ(GpiCharStringAt(hps_, &at, 2, "ab"), GPI_OK);
    const auto box = text_box("ab");
    // The top left and bottom right pixels of the character box: its top and right edges are
    // exclusive, hence the two - 1, while its bottom and left are not.
    EXPECT_EQ(pixel(at.x, at.y + box[TXTBOX_TOPLEFT].y - 1), 0xCCCCCCu);
    EXPECT_EQ(pixel(at.x + box[TXTBOX_CONCAT].x - 1, at.y + box[TXTBOX_BOTTOMLEFT].y), 0xCCCCCCu);
    EXPECT_EQ(pixel(at.x + box[TXTBOX_CONCAT].x, at.y), kPaper);
}

// A logical font's own underscore and strikeout are drawn by WinDrawText as DT_UNDERSCORE and
// DT_STRIKEOUT draw them on the plain font, and the flags on such a font change nothing more.
TEST_F(TextTest, AFontsOwnLinesAreDrawnByWinDrawText) {
    REQUIRE_FONT_PACKAGES();
    FATTRS plain{};
    plain.usRecordLength = sizeof plain;
    std::strcpy(plain.szFacename, "Courier");
    plain.lMaxBaselineExt = 16;
    const RECTL rect{0, 0, 160, 48};
    const struct {
        USHORT selection;
        ULONG flag;
    } cases[] = {{FATTR_SEL_UNDERSCORE, DT_UNDERSCORE}, {FATTR_SEL_STRIKEOUT, DT_STRIKEOUT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        FATTRS lined = plain;
        lined.fsSelection = c.selection;
        ASSERT_EQ(GpiCreateLogFont(hps_, nullptr, 1, &plain), FONT_MATCH);
        ASSERT_EQ(GpiCreateLogFont(hps_, nullptr, 2, &lined), FONT_MATCH);
        ASSERT_TRUE(GpiSetCharSet(hps_, 1));
        draw("Clip", rect, DT_CENTER | DT_VCENTER);
        const gfx::Bitmap without = snapshot_and_clear();
        draw("Clip", rect, DT_CENTER | DT_VCENTER | c.flag);
        const gfx::Bitmap flagged = snapshot_and_clear();
        ASSERT_TRUE(GpiSetCharSet(hps_, 2));
        draw("Clip", rect, DT_CENTER | DT_VCENTER);
        // Taking the snapshot inside the check also clears the bitmap for the next drawing, so
        // this line cannot be dropped on its own.
        EXPECT_TRUE(snapshot_and_clear() == flagged);
        draw("Clip", rect, DT_CENTER | DT_VCENTER | c.flag);
        EXPECT_TRUE(snapshot_and_clear() == flagged);
        // Without this, the checks above would also pass if no line were drawn at all.
        EXPECT_FALSE(flagged == without);
        ASSERT_TRUE(GpiSetCharSet(hps_, LCID_DEFAULT));
        ASSERT_TRUE(GpiDeleteSetId(hps_, 1));
        ASSERT_TRUE(GpiDeleteSetId(hps_, 2));
    }
}

TEST_F(TextTest, LogicalFontsAreSelectedAndDeleted) {
    REQUIRE_FONT_PACKAGES();
    FATTRS courier{};
    courier.usRecordLength = sizeof courier;
    std::strcpy(courier.szFacename, "Courier");
    courier.lMaxBaselineExt = 16;
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 1, &courier), FONT_MATCH);
    // Creating a logical font does not select it, so this still measures the default font.
    const LONG system_width = width_of("iiii");
    ASSERT_TRUE(GpiSetCharSet(hps_, 1));
    EXPECT_EQ(GpiQueryCharSet(hps_), 1);
    EXPECT_EQ(width_of("iiii"), width_of("WWWW")) << "Courier is monospaced";
    EXPECT_NE(width_of("iiii"), system_width);

    FATTRS unknown = courier;
    std::strcpy(unknown.szFacename, "No Such Face At All");
    // An unknown face is not an error: the font is created from a default and the result says so.
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 2, &unknown), FONT_DEFAULT);
    FATTRS broken = courier;
    // A record length too short and the id 255 are refused as bad parameters, while selecting 7,
    // an id no font was created under, gives PMERR_INVALID_FONT.
    broken.usRecordLength = 3;
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 3, &broken), GPI_ERROR);
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 255, &courier), GPI_ERROR);
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
    EXPECT_FALSE(GpiSetCharSet(hps_, 7));
    EXPECT_EQ(last_error(), PMERR_INVALID_FONT);

    ASSERT_TRUE(GpiDeleteSetId(hps_, 1));
    EXPECT_EQ(GpiQueryCharSet(hps_), LCID_DEFAULT) << "deleting the font in use goes back";
    EXPECT_EQ(width_of("iiii"), system_width);
    EXPECT_FALSE(GpiDeleteSetId(hps_, 1));
    EXPECT_EQ(last_error(), PMERR_INVALID_FONT);
}

} // namespace
} // namespace pm::gpi::testing
