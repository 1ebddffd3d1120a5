// The interface through which a Font gets glyphs and face metrics: an outline face or the
// built-in bitmap font.
#pragma once

#include "fonts/glyph_image.h"

#include <string>

struct hb_font_t;

namespace pm::fonts {

enum class Weight { Regular, Bold };
enum class Slant { Upright, Italic };

// A face's metrics at one pixel size, in whole pixels. Ascender and x_height count rows above
// the baseline, descender rows below it. The lines are placed as offsets of their top row from
// the first row below the baseline, growing down: an underscore at 1 leaves one row free under
// the baseline, a strikeout at -4 has its top row four rows above the baseline.
struct FaceMetrics {
    std::string family;
    int em_height = 0;
    int ascender = 0;
    int descender = 0;
    int line_gap = 0;
    int x_height = 0;
    int max_advance = 0;
    int underscore_offset = 0;
    int underscore_thickness = 1;
    int strikeout_offset = 0;
    int strikeout_thickness = 1;
    bool fixed_pitch = false;
    bool scalable = false;
    Weight weight = Weight::Regular; // as drawn by this source, synthesis included
    Slant slant = Slant::Upright;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;

    virtual const FaceMetrics& metrics() const = 0;
    // The face's glyph for `code_point`; 0, the face's missing-glyph shape, when it has none.
    virtual unsigned glyph_index(char32_t code_point) const = 0;
    bool has_glyph(char32_t code_point) const { return glyph_index(code_point) != 0; }
    virtual GlyphImage render(unsigned glyph_index) = 0;
    // The face as the shaper sees it, at the size the glyphs are rendered; nullptr for a source
    // that has no shaping tables, whose glyphs are placed one per character.
    virtual hb_font_t* shaping_font() const { return nullptr; }
    // Whether the glyphs come in colours of their own (emoji).
    virtual bool draws_colour() const { return false; }
};

} // namespace pm::fonts
