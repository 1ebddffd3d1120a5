// A font as PM names it: point size, face name and attributes, and its PP_FONTNAMESIZE text form.
#pragma once

#include <string>
#include <string_view>

namespace pm::fonts {

// The attribute words of a PP_FONTNAMESIZE value, as bits.
enum class FontAttr : unsigned {
    None = 0,
    Bold = 1u << 0,
    Italic = 1u << 1,
    Underscore = 1u << 2,
    Strikeout = 1u << 3,
    Outline = 1u << 4,
};

constexpr FontAttr operator|(FontAttr a, FontAttr b) {
    return static_cast<FontAttr>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr FontAttr operator&(FontAttr a, FontAttr b) {
    return static_cast<FontAttr>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr FontAttr& operator|=(FontAttr& a, FontAttr b) {
    return a = a | b;
}
constexpr bool has(FontAttr set, FontAttr attr) {
    return (set & attr) != FontAttr::None;
}

// Point sizes are whole points, as in PP_FONTNAMESIZE. Anything outside this range is clamped:
// 144 points is already a 192-pixel line at 96 dpi, and no control asks for more.
inline constexpr int kMinPoints = 1;
inline constexpr int kMaxPoints = 144;

int clamp_points(long long points);

struct FontSpec {
    int points = 0;
    std::string face; // a PM face name ("Helv") or an installed family name
    FontAttr attrs = FontAttr::None;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The font of controls and dialogs when nothing else is set, and the source of dialog units.
// 9 points is 12 pixels at 96 dpi: the size at which the sans face's hinting gives the crisp,
// compact look of a PM desktop while staying legible.
FontSpec system_font_spec();

// How a PP_FONTNAMESIZE value was read.
enum class ParseOutcome {
    Parsed,  // size and face as given
    Clamped, // as given, but the size was out of range and clamped
    Broken,  // not of the form "size.face[.attr...]": the fallback FontSpec was used
};

struct ParsedFont {
    FontSpec font_spec;
    ParseOutcome outcome = ParseOutcome::Parsed;
};

// Reads "size.face[.Attr...]" ("8.Helv", "12.Courier.Strikeout.Underscore", "14.Times New
// Roman"). Attribute words are Bold, Italic, Underscore, Strikeout and Outline in any order and
// any letter case; unknown words are ignored, so that a value written by a newer program still
// gives its face. A value without a leading size, or without a face after the dot ("8."),
// gives `fallback` at the value's size when it has one. The face is not checked against the
// installed ones here: FontRegistry does that when the font is realised.
ParsedFont parse_font_name_size(std::string_view text, const FontSpec& fallback);

// The PP_FONTNAMESIZE form "%d.%s" followed by the attribute words in the fixed order Bold,
// Italic, Outline, Strikeout, Underscore.
std::string format_font_name_size(const FontSpec& font_spec);

} // namespace pm::fonts
