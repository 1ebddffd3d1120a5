// Which installed family draws each PM face name, and what happens when it is not installed.
#include "font_files.h"

#include "coverage_canvas.h"
#include "fonts/face_names.h"
#include "fonts/font_registry.h"

#include <gtest/gtest.h>

namespace pm::fonts::testing {
namespace {

// The lookup ignores letter case and hands back the canonical spelling, so "WARPSANS" yields
// "WarpSans". It does not trim: "Helv " with a trailing space is not a PM face. The family given
// in the nullptr rows is only a filler and is not compared.
TEST(FaceMapping, PmFaceNamesAndTheirGenericFamilies) {
    using G = GenericFamily;
    struct Case {
        const char* name;
        const char* canonical; // nullptr: not a PM face
        G family;
    };
    const Case cases[] = {
        {"Helv", "Helv", G::Sans},
        {"helv", "Helv", G::Sans},
        {"Helvetica", "Helvetica", G::Sans},
        {"System Proportional", "System Proportional", G::Sans},
        {"WARPSANS", "WarpSans", G::Sans},
        {"Tms Rmn", "Tms Rmn", G::Serif},
        {"Times New Roman", "Times New Roman", G::Serif},
        {"Times", "Times", G::Serif},
        {"Courier", "Courier", G::Mono},
        {"System VIO", "System VIO", G::Mono},
        {"System Monospaced", "System Monospaced", G::Mono},
        {"Helv ", nullptr, G::Sans},
        {"Arial", nullptr, G::Sans},
        {"", nullptr, G::Sans},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PmFace> face = pm_face(c.name);
        // Has to be an ASSERT: if a face came back for a row whose canonical name is nullptr, the
        // name comparison below would read a null string. A failure here ends the whole test, so
        // later rows are not tried.
        ASSERT_EQ(face.has_value(), c.canonical != nullptr);
        if (face) {
            EXPECT_EQ(face->name, c.canonical);
            EXPECT_EQ(face->family, c.family);
        }
    }
}

// Three results are checked apart because they can differ: the installed family that draws, the
// face name reported back, and the pitch. "9.helvetica" is drawn by DejaVu Sans but reports
// "Helvetica", while an unknown name reports "Helv", the face that replaced it.
TEST(FaceMapping, SystemFacesDrawPmNames) {
    // The skip inside the macro returns from the enclosing function, so it must stand in the test
    // body itself, ahead of the first use of a font.
    REQUIRE_FONT_PACKAGES();
    FontRegistry registry(FaceCatalog::system());
    struct Case {
        const char* value;
        const char* family;   // installed family that draws it
        const char* reported; // face name reported back
        bool fixed_pitch;
    };
    const Case cases[] = {
        {"9.Helv", "DejaVu Sans", "Helv", false},
        {"9.helvetica", "DejaVu Sans", "Helvetica", false},
        {"10.System Proportional", "DejaVu Sans", "System Proportional", false},
        {"9.WarpSans", "DejaVu Sans", "WarpSans", false},
        {"12.Tms Rmn", "Liberation Serif", "Tms Rmn", false},
        {"14.Times New Roman", "Liberation Serif", "Times New Roman", false},
        {"10.Times", "Liberation Serif", "Times", false},
        {"10.Courier", "DejaVu Sans Mono", "Courier", true},
        {"10.System VIO", "DejaVu Sans Mono", "System VIO", true},
        {"10.System Monospaced", "DejaVu Sans Mono", "System Monospaced", true},
        // Installed families may be named directly.
        {"10.Liberation Sans", "Liberation Sans", "Liberation Sans", false},
        {"10.liberation mono", "Liberation Mono", "Liberation Mono", true},
        // Anything else is the default face.
        {"10.No Such Face", "DejaVu Sans", "Helv", false},
        {"10.Arial Unicode", "DejaVu Sans", "Helv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Font& font = registry.font_from_name_size(c.value);
        EXPECT_EQ(font.metrics().family, c.family);
        EXPECT_EQ(font.font_spec().face, c.reported);
        EXPECT_EQ(font.metrics().fixed_pitch, c.fixed_pitch);
        EXPECT_TRUE(font.metrics().scalable);
    }
}

// Bold and italic are asked of different faces, so both the sans and the serif family must supply
// a style of their own. The regular font is there to show that the bold request does not change
// its weight.
TEST(FaceMapping, BoldAndItalicUseTheFacesOwnStyles) {
    REQUIRE_FONT_PACKAGES();
    FontRegistry registry(FaceCatalog::system());
    Font& regular = registry.font_from_name_size("10.Helv");
    Font& bold = registry.font_from_name_size("10.Helv.Bold");
    Font& italic = registry.font_from_name_size("10.Tms Rmn.Italic");
    EXPECT_EQ(bold.metrics().family, "DejaVu Sans");
    EXPECT_EQ(bold.metrics().weight, Weight::Bold);
    EXPECT_EQ(italic.metrics().slant, Slant::Italic);
    EXPECT_EQ(regular.metrics().weight, Weight::Regular);
    // The real bold face is wider than the regular one; synthetic bold would add exactly one
    // pixel per character, so a difference other than the character count shows the real one.
    const std::string text = "Clipboard viewer";
    // The text has 16 characters, so synthetic bold would widen it by exactly 16 pixels. The first
    // check demands a wider text and the second rules out that one difference.
    EXPECT_GT(bold.advance(text), regular.advance(text));
    EXPECT_NE(bold.advance(text) - regular.advance(text), static_cast<int>(text.size()));
}

// Each catalog is built from one package's folder alone, so the other package's families are
// absent even though they are installed on the machine. The last row shows that an
// installed-family name which is not in the catalog is treated like an unknown name: "Liberation
// Sans" becomes the default sans face, here DejaVu Sans.
TEST(FaceMapping, MissingPreferredFamiliesFallBackInOrder) {
    REQUIRE_FONT_PACKAGES();
    struct Case {
        const char* name;
        std::vector<std::filesystem::path> dirs;
        const char* value;
        const char* family;
    };
    const std::vector<std::filesystem::path> liberation{kLiberationDir}, dejavu{kDejaVuDir};
    const Case cases[] = {
        {"sans from Liberation", liberation, "9.Helv", "Liberation Sans"},
        {"mono from Liberation", liberation, "10.Courier", "Liberation Mono"},
        {"serif from DejaVu", dejavu, "12.Tms Rmn", "DejaVu Serif"},
        {"installed name gone", dejavu, "10.Liberation Sans", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The catalog takes its directories as strings, so the paths are converted first.
        std::vector<std::string> dirs;
        for (const auto& d : c.dirs)
            dirs.push_back(d.string());
        FontRegistry registry(FaceCatalog::from_directories(dirs));
        EXPECT_EQ(registry.font_from_name_size(c.value).metrics().family, c.family);
    }
}

// The folder holds a single serif file, so neither a mono nor a sans family can be found. Both
// requests must still be drawn by that one face rather than by the built-in font.
TEST(FaceMapping, AnyInstalledFaceServesWhenNoPreferredOneIs) {
    REQUIRE_FONT_PACKAGES();
    FontFolder folder({kDejaVuDir / "DejaVuSerif.ttf"});
    FontRegistry registry(FaceCatalog::from_directories(folder.as_list()));
    EXPECT_EQ(registry.font_from_name_size("10.Courier").metrics().family, "DejaVu Serif");
    EXPECT_EQ(registry.font_from_name_size("10.Helv").metrics().family, "DejaVu Serif");
}

// Every face file of a family counts once; families come sorted, letter case aside.
TEST(FaceMapping, InstalledFamiliesAreListedOnceEach) {
    REQUIRE_FONT_PACKAGES();
    // Four files make three families, because the regular and bold serif files share the family
    // name "DejaVu Serif". The files are given out of alphabetical order, so the expected list
    // also proves the sorting.
    FontFolder folder({kDejaVuDir / "DejaVuSerif.ttf", kDejaVuDir / "DejaVuSerif-Bold.ttf",
                       kLiberationDir / "LiberationMono-Regular.ttf",
                       kDejaVuDir / "DejaVuSans.ttf"});
    const FaceCatalog catalog = FaceCatalog::from_directories(folder.as_list());
    EXPECT_EQ(catalog.families(),
              (std::vector<std::string>{"DejaVu Sans", "DejaVu Serif", "Liberation Mono"}));
    EXPECT_TRUE(FaceCatalog::from_directories({}).families().empty());
}

// With no face at all, or only faces whose files have gone, the built-in font still draws.
TEST(FaceMapping, NoUsableFaceGivesTheBuiltInFont) {
    REQUIRE_FONT_PACKAGES();
    FontFolder folder({kDejaVuDir / "DejaVuSans.ttf"});
    // The listing must come before the removal. The other way round the catalog would find
    // nothing, and the second case would only repeat the empty one.
    FaceCatalog listed_then_deleted = FaceCatalog::from_directories(folder.as_list());
    folder.remove("DejaVuSans.ttf");

    struct Case {
        const char* name;
        FaceCatalog catalog;
    };
    Case cases[] = {
        {"empty catalog", FaceCatalog::from_directories({})},
        {"file deleted after listing", std::move(listed_then_deleted)},
    };
    // Not const, because each catalog is moved out of its row into the registry.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontRegistry registry(std::move(c.catalog));
        Font& font = registry.font_from_name_size("9.Helv");
        EXPECT_EQ(font.metrics().family, "Built-in");
        // The reported face stays the PM name that was asked for, even though the built-in font
        // draws it.
        EXPECT_EQ(font.font_spec().face, "Helv");
        CoverageCanvas canvas(80, 16);
        // The built-in font gives every character of "Hello" the same advance, so the pen ends at
        // five times the widest character. Baseline row 12 leaves twelve rows above the baseline
        // and four below it on the 16-row canvas.
        EXPECT_EQ(canvas.draw_text(font, "Hello", 0, 12), 5 * font.metrics().max_char_width);
        // The right edge of the ink is above 0 only if at least one pixel was really painted; the
        // pen position alone would also advance over blank glyphs.
        EXPECT_GT(canvas.ink_bounds().x1, 0);
    }
}

// Unlike the test before, a second usable sans face remains. The unreadable DejaVu Sans must lead
// on to the next candidate, Liberation Sans, and not straight to the built-in font.
TEST(FaceMapping, AFaceFileDeletedAfterListingIsPassedOver) {
    REQUIRE_FONT_PACKAGES();
    FontFolder folder(
        {kDejaVuDir / "DejaVuSans.ttf", kLiberationDir / "LiberationSans-Regular.ttf"});
    FaceCatalog catalog = FaceCatalog::from_directories(folder.as_list());
    // Removed only after the catalog has listed it, so the registry meets a known face whose file
    // cannot be opened.
    folder.remove("DejaVuSans.ttf");
    FontRegistry registry(std::move(catalog));
    EXPECT_EQ(registry.font_from_name_size("9.Helv").metrics().family, "Liberation Sans");
}

} // namespace
} // namespace pm::fonts::testing
