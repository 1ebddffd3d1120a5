// FontRegistry: one Font per realised FontSpec, sizes in pixels at the display's resolution,
// absurd sizes, the system font and dialog units.
#include "font_files.h"

#include "coverage_canvas.h"
#include "fonts/font_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pm::fonts::testing {
namespace {

// A new registry is made for each test, so fonts realised in one test cannot be handed out in
// another.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_FONT_PACKAGES(); }
    FontRegistry registry{FaceCatalog::system()};
};

// Compares addresses, not contents: requests that come to the same points, reported face and
// attributes must return the very same Font object. "8.No Such Face" shares with Helv because Helv
// replaces it.
TEST_F(RegistryTest, SpecsThatRealiseAlikeShareOneFont) {
    Font& helv = registry.font_from_name_size("8.Helv");
    EXPECT_EQ(&registry.font_from_name_size("8.Helv"), &helv);
    EXPECT_EQ(&registry.font({8, "Helv", FontAttr::None}), &helv);
    EXPECT_EQ(&registry.font_from_name_size("8.HELV"), &helv);
    EXPECT_EQ(&registry.font_from_name_size("8.No Such Face"), &helv);
    EXPECT_EQ(&registry.font_from_name_size("  8.Helv.Shadow "), &helv);

    EXPECT_NE(&registry.font_from_name_size("9.Helv"), &helv);
    // Helvetica is drawn by the same installed family but reports its own face name, so it needs a
    // Font of its own.
    EXPECT_NE(&registry.font_from_name_size("8.Helvetica"), &helv);
    EXPECT_NE(&registry.font_from_name_size("8.Helv.Underscore"), &helv);
    EXPECT_EQ(&registry.font_from_name_size("8.Helv.Underscore.Bold"),
              &registry.font_from_name_size("8.Helv.bold.underscore"));
}

// A value without a size gives the system font itself. "14" still has a usable size, so only the
// face is taken from the system font.
TEST_F(RegistryTest, BrokenValuesGiveTheSystemFace) {
    const FontSpec system = system_font_spec();
    EXPECT_EQ(&registry.font_from_name_size("garbage"), &registry.system_font());
    EXPECT_EQ(&registry.font_from_name_size(""), &registry.system_font());
    EXPECT_EQ(registry.font_from_name_size("14").font_spec(),
              (FontSpec{14, system.face, FontAttr::None}));
}

TEST_F(RegistryTest, PointsBecomePixelsAtTheResolution) {
    struct Case {
        Resolution resolution;
        int points;
        int pixels;
    };
    const Case cases[] = {
        {{96, 1.0}, 8, 11}, // 10.67
        {{96, 1.0}, 9, 12},
        {{96, 1.0}, 10, 13}, // 13.33
        {{96, 1.0}, 12, 16},
        {{96, 1.0}, 144, 192},
        {{72, 1.0}, 10, 10},
        {{120, 1.0}, 10, 17}, // 16.67
        {{96, 2.0}, 9, 24},
        {{96, 1.5}, 10, 20},
        // An unusable resolution is clamped; the pixel size never exceeds the cap.
        {{0, 1.0}, 72, 24},
        {{96, 1e9}, 144, kMaxPixelSize},
        {{1000000, 1.0}, 144, kMaxPixelSize},
        {{96, std::numeric_limits<double>::quiet_NaN()}, 9, 12},
        {{96, -3.0}, 12, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.resolution.dpi << " dpi x" << c.resolution.scale
                                          << ", " << c.points << " pt");
        // An empty catalog is enough, since only the size arithmetic is asked for and no glyph is
        // drawn.
        FontRegistry at(FaceCatalog::from_directories({}), c.resolution);
        EXPECT_EQ(at.pixel_size(c.points), c.pixels);
    }
}

TEST_F(RegistryTest, AbsurdSizesAreClampedAndNeverGiveGiantGlyphs) {
    struct Case {
        const char* value;
        int points;
    };
    const Case cases[] = {
        {"0.Helv", 1}, {"-5.Helv", 1}, {"100000.Helv", 144}, {"99999999999.Courier", 144}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Font& font = registry.font_from_name_size(c.value);
        EXPECT_EQ(font.font_spec().points, c.points);
        // Taken from the clamped points, so the limits below follow the size really used: 1 point
        // is 1 pixel and allows 10, 144 points are 192 pixels and allow 392.
        const int em = registry.pixel_size(c.points);
        EXPECT_EQ(font.metrics().em_height, em);
        // Hinting may round a one-pixel em up a few pixels, never further.
        const GlyphImage& w = font.glyph('W');
        EXPECT_LE(w.width, 2 * em + 8);
        EXPECT_LE(w.height, 2 * em + 8);
        EXPECT_GT(font.advance("W"), 0);
    }
    // Even a giant scale factor stays within the pixel cap.
    FontRegistry huge(FaceCatalog::system(), {2400, 8.0});
    Font& font = huge.font_from_name_size("100000.Tms Rmn");
    EXPECT_EQ(font.metrics().em_height, kMaxPixelSize);
    EXPECT_LE(font.glyph('W').height, 2 * kMaxPixelSize);
}

// Offsets count rows from the first row below the baseline, downwards positive. An underscore may
// therefore start at 0 and must end within the descender, while a strikeout needs a negative
// offset no further up than the ascender.
TEST_F(RegistryTest, MetricsDescribeTheLineBox) {
    for (const char* value :
         {"8.Helv", "9.WarpSans", "10.Courier", "14.Times New Roman", "24.Helv.Bold"}) {
        SCOPED_TRACE(value);
        const FontMetrics& m = registry.font_from_name_size(value).metrics();
        EXPECT_EQ(m.line_height, m.ascender + m.descender);
        EXPECT_GE(m.line_height, m.em_height);
        EXPECT_EQ(m.internal_leading, m.line_height - m.em_height);
        EXPECT_GT(m.x_height, 0);
        EXPECT_LT(m.x_height, m.ascender);
        EXPECT_GT(m.ave_char_width, 0);
        EXPECT_GE(m.max_char_width, m.ave_char_width);
        // The lines stay inside the line box: underscore below the baseline, strikeout above.
        EXPECT_GE(m.underscore_offset, 0);
        EXPECT_LE(m.underscore_offset + m.underscore_thickness, m.descender);
        EXPECT_LT(m.strikeout_offset, 0);
        EXPECT_GE(m.strikeout_offset, -m.ascender);
        EXPECT_GE(m.underscore_thickness, 1);
        EXPECT_GE(m.strikeout_thickness, 1);
    }
}

// Dialog units are derived from the system font, so its face and size are pinned down first;
// another font would change the pixel size of everything laid out in these units.
TEST_F(RegistryTest, SystemFontAndDialogUnits) {
    Font& system = registry.system_font();
    EXPECT_EQ(system.font_spec(), system_font_spec());
    EXPECT_EQ(system.metrics().family, "DejaVu Sans");
    EXPECT_EQ(system.metrics().em_height, 12);

    const DialogUnits units = registry.dialog_units();
    EXPECT_EQ(units.char_width, system.metrics().ave_char_width);
    EXPECT_EQ(units.char_height, system.metrics().line_height);
    // Four horizontal units are one average character, eight vertical ones a line.
    EXPECT_EQ(units.x_to_pixels(4), units.char_width);
    EXPECT_EQ(units.y_to_pixels(8), units.char_height);
    // The product is formed before the division, which keeps fractions of a unit: with a width of
    // 7, 100 units are 700 / 4 = 175 pixels, whereas dividing 7 by 4 first would give only 100.
    EXPECT_EQ(units.x_to_pixels(100), 100 * units.char_width / 4);
    EXPECT_EQ(units.y_to_pixels(-16), -2 * units.char_height);
    // 40 is a multiple of 4, so the way to pixels loses nothing and the way back can be exact.
    EXPECT_EQ(units.x_from_pixels(units.x_to_pixels(40)), 40);
    // A default-constructed value has no font behind it, and the conversion must answer 0.
    EXPECT_EQ(DialogUnits{}.x_from_pixels(10), 0);
}

} // namespace
} // namespace pm::fonts::testing
