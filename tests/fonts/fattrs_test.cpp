// FATTRS to and from realised fonts (MLM_SETFONT / MLM_QUERYFONT), and FONTMETRICS.
#include "font_files.h"

#include "fonts/fattrs.h"

#include "pm/pmerr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace pm::fonts::testing {
namespace {

// These values are fixed by PM programs that store or compare them.
static_assert(FACESIZE == 32);
static_assert(FATTR_SEL_UNDERSCORE == 0x0002 && FATTR_SEL_OUTLINE == 0x0008 &&
              FATTR_SEL_STRIKEOUT == 0x0010);
static_assert(FATTR_FONTUSE_NOMIX == 0x0002);

// The registry member is built before SetUp runs, so the system catalog is read even on a machine
// without the packages; the skip in SetUp then keeps the test body from running. Every test gets a
// new fixture and so a new registry.
class FattrsTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_FONT_PACKAGES(); }
    FontRegistry registry{FaceCatalog::system()};
};

// A FATTRS carries no point size. The line height and the average character width stand in for it,
// which is why the way back through spec_from_fattrs needs a registry to measure candidate sizes.
TEST_F(FattrsTest, QueriedRecordDescribesTheFont) {
    Font& font = registry.font_from_name_size("12.Courier.Strikeout.Underscore");
    const FATTRS attrs = fattrs_of(font);
    EXPECT_EQ(attrs.usRecordLength, sizeof(FATTRS));
    EXPECT_STREQ(attrs.szFacename, "Courier");
    EXPECT_EQ(attrs.fsSelection, FATTR_SEL_STRIKEOUT | FATTR_SEL_UNDERSCORE);
    EXPECT_EQ(attrs.lMaxBaselineExt, font.metrics().line_height);
    EXPECT_EQ(attrs.lAveCharWidth, font.metrics().ave_char_width);
    // This flag tells that the font is a scalable one. It is separate from the Outline style,
    // which would appear in fsSelection and is not set here.
    EXPECT_EQ(attrs.fsFontUse, FATTR_FONTUSE_OUTLINE);
    EXPECT_EQ(attrs.usCodePage, kCodePageUtf8);
}

// The values cover both ends of the size range, 1 and 144, as well as styles and a directly named
// installed family. A size survives only if the matching finds the same points again from the line
// height and average width that fattrs_of wrote.
TEST_F(FattrsTest, RecordsRoundTripToTheSameFont) {
    const char* const values[] = {
        "8.Helv",
        "9.WarpSans",
        "10.System Proportional",
        "11.Helv.Bold",
        "12.Tms Rmn.Italic",
        "14.Times New Roman",
        "10.Courier.Outline",
        "18.Courier.Strikeout.Underscore",
        "36.Helv",
        "1.Helv",
        "144.Tms Rmn",
        "10.Liberation Sans",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value);
        Font& font = registry.font_from_name_size(value);
        const Result<FontSpec> back = spec_from_fattrs(fattrs_of(font), registry);
        // Checked with ASSERT because value() below is meaningful only for a successful result.
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value(), font.font_spec());
    }
}

// The reference: every size realised, the nearest line height, then the nearest average
// width, then the smaller size.
int nearest_by_brute_force(FontRegistry& registry, LONG line_height, LONG ave_width) {
    // Begins at the smallest size, so together with the strict comparison in the loop a tie keeps
    // the smaller size.
    int best = kMinPoints;
    // Pairs compare by their first member and then by their second, so the width counts only
    // between sizes whose line heights are equally far off. For a wanted height of 20, heights of
    // 19 and 21 both score 1 and the width decides. A width of zero or less scores 0 for every
    // size and so drops out.
    auto key = [&](int points) {
        const FontMetrics& m = registry.font({points, "Helv", FontAttr::None}).metrics();
        return std::make_pair(std::abs(m.line_height - line_height),
                              ave_width > 0 ? std::abs(m.ave_char_width - ave_width) : 0);
    };
    // Realises every whole size in the range with plain Helv, so this reference holds only for
    // records that name Helv without styles.
    for (int points = kMinPoints; points <= kMaxPoints; ++points)
        if (key(points) < key(best))
            best = points;
    return best;
}

TEST_F(FattrsTest, SizeIsMatchedToTheNearestLineHeight) {
    // Supplies a valid record with the face Helv and no styles; the loop then overwrites only the
    // two size fields.
    FATTRS attrs = fattrs_of(registry.font_from_name_size("10.Helv"));
    struct Case {
        LONG line_height;
        LONG ave_width;
    };
    const int h20 = registry.font_from_name_size("20.Helv").metrics().line_height;
    const int w20 = registry.font_from_name_size("20.Helv").metrics().ave_char_width;
    // The rows around h20 probe exact and near matches. {h20, 1} asks for a width far from the
    // real one, which must not outweigh the line height. The heights 1 and 100000 lie at or beyond
    // the extremes and must still end at a size within the allowed range.
    const Case cases[] = {
        {1, 0},   {2, 0},       {5, 0},       {16, 0},    {17, 0},        {18, 0},
        {h20, 0}, {h20 + 1, 0}, {h20 - 1, 0}, {h20, w20}, {h20, w20 + 3}, {h20, 1},
        {60, 0},  {61, 0},      {100, 40},    {171, 0},   {100000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.line_height << " / " << c.ave_width);
        attrs.lMaxBaselineExt = c.line_height;
        attrs.lAveCharWidth = c.ave_width;
        const Result<FontSpec> font_spec = spec_from_fattrs(attrs, registry);
        ASSERT_TRUE(font_spec.ok());
        EXPECT_EQ(font_spec.value().points,
                  nearest_by_brute_force(registry, c.line_height, c.ave_width));
    }
}

TEST_F(FattrsTest, WithoutALineHeightTheWidthOrTheDefaultSizeIsUsed) {
    FATTRS attrs = fattrs_of(registry.font_from_name_size("10.Helv"));
    attrs.lMaxBaselineExt = 0;
    attrs.lAveCharWidth = registry.font_from_name_size("20.Helv").metrics().ave_char_width;
    const int by_width = spec_from_fattrs(attrs, registry).value().points;
    // Compares widths instead of points, because neighbouring sizes can share an average width and
    // a size other than 20 would then be an equally good answer.
    EXPECT_EQ(registry.font({by_width, "Helv", FontAttr::None}).metrics().ave_char_width,
              attrs.lAveCharWidth);
    attrs.lAveCharWidth = 0;
    EXPECT_EQ(spec_from_fattrs(attrs, registry).value().points, system_font_spec().points);
    // Negative values count as not given, just like zero, so the system font's size is used again.
    attrs.lMaxBaselineExt = -40;
    attrs.lAveCharWidth = -3;
    EXPECT_EQ(spec_from_fattrs(attrs, registry).value().points, system_font_spec().points);
}

TEST_F(FattrsTest, BadRecords) {
    FATTRS attrs = fattrs_of(registry.font_from_name_size("10.Helv"));
    // The length must match exactly: zero, one byte too few and four bytes too many are all
    // refused with the same error.
    for (USHORT length : {USHORT{0}, USHORT{sizeof(FATTRS) - 1}, USHORT{sizeof(FATTRS) + 4}}) {
        attrs.usRecordLength = length;
        const Result<FontSpec> font_spec = spec_from_fattrs(attrs, registry);
        EXPECT_FALSE(font_spec.ok());
        EXPECT_EQ(font_spec.error(), PMERR_INVALID_PARAMETER);
    }
    // Puts the right length back; otherwise the checks below would fail on the length before the
    // face name or the selection bits were looked at.
    attrs.usRecordLength = sizeof(FATTRS);

    // A face name that fills its field without a terminator is read to the field's end only.
    std::memset(attrs.szFacename, 'Q', FACESIZE);
    const Result<FontSpec> unterminated = spec_from_fattrs(attrs, registry);
    ASSERT_TRUE(unterminated.ok());
    // Thirty-two times 'Q' names no known face, so the default face takes its place and the record
    // still counts as valid.
    EXPECT_EQ(unterminated.value().face, "Helv");

    // Unknown selection bits are ignored; known ones survive.
    attrs.fsSelection = 0xFF00 | FATTR_SEL_BOLD;
    // The copy brings its own terminator after the seven letters, so the Q's still left in the
    // rest of the field are not read as part of the name.
    std::strcpy(attrs.szFacename, "Courier");
    EXPECT_EQ(spec_from_fattrs(attrs, registry).value().attrs, FontAttr::Bold);
}

TEST_F(FattrsTest, LongFaceNamesAreCutToTheField) {
    Font& font = registry.font({10, "Helv", FontAttr::None});
    FATTRS attrs = fattrs_of(font);
    // A length below FACESIZE means that the terminator lies inside the field.
    EXPECT_LT(std::strlen(attrs.szFacename), static_cast<std::size_t>(FACESIZE));
    const FONTMETRICS fm = font_metrics_of(font, registry.resolution());
    EXPECT_LT(std::strlen(fm.szFamilyname), static_cast<std::size_t>(FACESIZE));
}

// Checks the record against the font's own metrics and against relations between its fields. The
// flag words fsType and fsDefn are masked, so other bits may be set in them, while fsSelection
// must match exactly.
TEST_F(FattrsTest, FontMetricsRecord) {
    Font& font = registry.font_from_name_size("10.Courier.Bold.Underscore");
    const FontMetrics& m = font.metrics();
    const FONTMETRICS fm = font_metrics_of(font, registry.resolution());
    EXPECT_STREQ(fm.szFacename, "Courier");
    EXPECT_STREQ(fm.szFamilyname, "DejaVu Sans Mono");
    EXPECT_EQ(fm.lMaxBaselineExt, fm.lMaxAscender + fm.lMaxDescender);
    EXPECT_EQ(fm.lMaxBaselineExt, m.line_height);
    EXPECT_EQ(fm.lInternalLeading, fm.lMaxBaselineExt - fm.lEmHeight);
    // At 96 dpi 10 points are 13.33 pixels, which the registry rounds to 13.
    EXPECT_EQ(fm.lEmHeight, registry.pixel_size(10));
    EXPECT_EQ(fm.lAveCharWidth, m.ave_char_width);
    // The nominal size is in tenths of a point, so 10 points read 100.
    EXPECT_EQ(fm.sNominalPointSize, 100);
    EXPECT_EQ(fm.sXDeviceRes, 96);
    EXPECT_EQ(fm.fsType & FM_TYPE_FIXED, FM_TYPE_FIXED);
    EXPECT_EQ(fm.fsDefn & FM_DEFN_OUTLINE, FM_DEFN_OUTLINE);
    EXPECT_EQ(fm.fsSelection, FM_SEL_BOLD | FM_SEL_UNDERSCORE);
    EXPECT_EQ(fm.usWeightClass, 7);
    EXPECT_GT(fm.lLowerCaseAscent, fm.lXHeight);
    EXPECT_GT(fm.lLowerCaseDescent, 0);
    EXPECT_EQ(fm.lUnderscorePosition, m.underscore_offset);
    // The font's metrics count rows downwards from the baseline, which makes the strikeout offset
    // negative. The record holds it as a positive height above the baseline, hence the changed
    // sign; the underscore position keeps its sign.
    EXPECT_EQ(fm.lStrikeoutPosition, -m.strikeout_offset);
}

} // namespace
} // namespace pm::fonts::testing
