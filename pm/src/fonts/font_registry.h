// The fonts of one window system: realising specs into Fonts once, the system font and dialog
// units.
#pragma once

#include "fonts/face_catalog.h"
#include "fonts/font.h"
#include "fonts/font_name_size.h"
#include "fonts/freetype_library.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pm::fonts {

// The display's resolution, as the host reports it.
struct Resolution {
    int dpi = 96;       // logical dots per inch: PM's 96 unless the host says otherwise
    double scale = 1.0; // device pixels per logical pixel on a HiDPI display
};

// The largest pixel size realised: 144 points at 96 dpi are 192 pixels, so this leaves room
// for a HiDPI scale of 2.5 while a bad scale can never ask FreeType for a giant glyph.
inline constexpr int kMaxPixelSize = 512;

// PM's dialog units, from the system font: a horizontal unit is a quarter of its average
// character width, a vertical unit an eighth of its character height (the line height).
struct DialogUnits {
    int char_width = 0;
    int char_height = 0;

    // Whole pixels, truncated toward zero as PM's mapping of dialog points does.
    int x_to_pixels(int units) const { return units * char_width / 4; }
    int y_to_pixels(int units) const { return units * char_height / 8; }
    int x_from_pixels(int pixels) const { return char_width ? pixels * 4 / char_width : 0; }
    int y_from_pixels(int pixels) const { return char_height ? pixels * 8 / char_height : 0; }
};

// Owns the FreeType library, the face catalog and every Font realised from them. A Font lives
// as long as its registry, so references returned here may be kept (a presentation space keeps
// its font that way). Built once per window system; a test builds its own.
class FontRegistry {
public:
    explicit FontRegistry(FaceCatalog catalog, Resolution resolution = {});
    // Fonts refer to the library and catalog held here: neither copied nor moved.
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // The resolution, with an unusable dpi (< 24 or > 2400) or scale (< 0.25 or > 8) clamped.
    const Resolution& resolution() const { return resolution_; }
    // Pixels of the em at this resolution: points * dpi * scale / 72, rounded, 1..kMaxPixelSize.
    int pixel_size(int points) const;

    // What `font_spec` is realised as: the size clamped to kMinPoints..kMaxPoints and the face
    // named as it is reported back: a PM face in PM's spelling ("helv" gives "Helv"), an
    // installed family as installed, anything else the default face "Helv".
    FontSpec realised_spec(const FontSpec& font_spec);

    // The Font for `font_spec`, realised on first use. FontSpecs with the same realised_spec give
    // the same Font object.
    Font& font(const FontSpec& font_spec);
    // The Font of a PP_FONTNAMESIZE value; a broken value gives the system font's face (at the
    // value's size when it has one).
    Font& font_from_name_size(std::string_view value);

    Font& system_font() { return font(system_font_spec()); }
    const FaceCatalog& catalog() const { return catalog_; }
    DialogUnits dialog_units();

private:
    struct FaceChoice {
        std::string name;                  // as reported back
        std::vector<std::string> families; // fontconfig families to try, best first
    };
    const FaceChoice& choose_face(const std::string& name);
    std::unique_ptr<Font> realise(const FontSpec& font_spec, const FaceChoice& face);

    FreeTypeLibrary library_;
    FaceCatalog catalog_;
    Resolution resolution_;
    std::unordered_map<std::string, FaceChoice> faces_; // by name as asked
    std::unordered_map<std::string, std::unique_ptr<Font>>
        fonts_; // by the text of the realised FontSpec
};

} // namespace pm::fonts
