// A realised font: one face at one pixel size with its attributes, its metrics and its glyphs.
#pragma once

#include "fonts/fallback_faces.h"
#include "fonts/font_name_size.h"
#include "fonts/glyph_image.h"
#include "fonts/glyph_source.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pm::fonts {

// Whole pixels. Ascender and descender are the face's maximal extents above and below the
// baseline; line_height = ascender + descender is PM's lMaxBaselineExt, the distance between
// the baselines of two lines.
struct FontMetrics {
    std::string family; // the installed family that draws the font, or "Built-in"
    int em_height = 0;  // the pixel size asked of the face
    int ascender = 0;
    int descender = 0;
    int line_height = 0;
    int internal_leading = 0; // line_height - em_height: room for accents inside the line
    int external_leading = 0; // the face's recommended extra gap between lines
    int x_height = 0;
    int ave_char_width = 0; // the mean advance of the 52 letters A-Z, a-z: PM's lAveCharWidth
    int max_char_width = 0;
    int underscore_offset = 0;    // top row of the lines, rows from the first row below the
    int underscore_thickness = 1; // baseline, growing down (see FaceMetrics)
    int strikeout_offset = 0;
    int strikeout_thickness = 1;
    bool fixed_pitch = false;
    bool scalable = false;
    Weight weight = Weight::Regular;
    Slant slant = Slant::Upright;
};

// A glyph and where its pen position lies, in pixels from the start of the text.
struct GlyphPlacement {
    const GlyphImage* image; // never null; valid while the Font lives
    int x;
};

// A line that the attributes ask for, drawn across the text's advance width: rows
// [baseline_row + offset, baseline_row + offset + thickness), where baseline_row is the first
// row below the baseline and rows grow down.
struct Decoration {
    int offset;
    int thickness;
};

// How a pixel column maps to a character position (for the edit control's mouse).
enum class HitRule {
    Containing, // the character whose cell holds x
    Nearest,    // the boundary between characters nearest to x (a click in the right half of
                // a character puts the cursor after it)
};

// Text is UTF-8; ill-formed bytes are drawn as U+FFFD, each maximal ill-formed part counting
// as one character (pm::utf8::decode). Every code point is one character and gets one
// placement, so on valid text character n is the edit control's insertion point n. Control
// characters (U+0000-U+001F, U+007F-U+009F), tab included, have no image and no width: expanding
// tabs is the caller's business, done by measuring the text on each side of them.
//
// Advances are whole hinted pixels and there is no kerning, so the width of a text is the sum
// of its characters' advances: what advance() measures is exactly what layout() places, and the
// width of a concatenation is the sum of the widths of its parts.
//
// A character the face lacks comes from the best installed face that has it (its own
// ascent may exceed the metrics, which describe the primary face); when none has it, the
// face's missing-glyph shape is drawn.
class Font {
public:
    // `fallback` may be null: then the primary face's missing-glyph shape stands in.
    Font(FontSpec font_spec, std::unique_ptr<GlyphSource> primary,
         std::unique_ptr<FallbackFaces> fallback);
    // Glyph images are handed out by address: neither copied nor moved.
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The FontSpec as realised: clamped size, face name as PM reports it.
    const FontSpec& font_spec() const { return font_spec_; }
    const FontMetrics& metrics() const { return metrics_; }
    std::vector<Decoration> decorations() const;

    // The glyph of one code point, rendered once and cached for the Font's lifetime.
    const GlyphImage& glyph(char32_t code_point);

    int advance(std::string_view utf8);
    std::vector<GlyphPlacement> layout(std::string_view utf8);

    // x of the start of each character, and the text's width as the last entry: n + 1 values
    // for a text of n characters.
    std::vector<int> char_positions(std::string_view utf8);
    // x of the start of character n; n past the end gives the text's width.
    int x_of_char(std::string_view utf8, std::size_t n);
    // The character position at pixel column x, in 0..n: x left of the text gives 0, x at or
    // past its right end gives n.
    std::size_t char_at_x(std::string_view utf8, int x, HitRule rule);

private:
    const GlyphImage& render_glyph(char32_t code_point);
    FontMetrics measure();

    FontSpec font_spec_;
    std::unique_ptr<GlyphSource> primary_;
    std::unique_ptr<FallbackFaces> fallback_;
    // unordered_map keeps the address of each element when it rehashes, so the pointers that
    // layout() hands out stay valid as more glyphs are cached.
    std::unordered_map<char32_t, GlyphImage> cache_;
    std::array<const GlyphImage*, 128> ascii_{}; // the common case, without hashing
    GlyphImage no_glyph_;                        // control characters
    FontMetrics metrics_;
};

} // namespace pm::fonts
