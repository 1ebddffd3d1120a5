// A realised font: one face at one pixel size with its attributes, its metrics and its glyphs.
#pragma once

#include "fonts/fallback_faces.h"
#include "fonts/font_name_size.h"
#include "fonts/glyph_image.h"
#include "fonts/glyph_source.h"
#include "fonts/shaped_words.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct hb_buffer_t;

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
    int y = 0; // pixels above the baseline (marks placed over or under their base)
};

// Where one character of a shaped text is shown: its share of its cluster's cell, x from the
// text's left end. A cluster that several characters make (a ligature, a conjunct) is shared out
// between its base characters; its marks get no width of their own.
struct CharCell {
    int x = 0;
    int width = 0;
    std::uint8_t level = 0; // bidirectional embedding level: odd is right to left
};

// A text as shaped: the glyphs in the order shown, the cell of each character in the text's own
// order, and the width.
struct ShapedText {
    std::vector<GlyphPlacement> glyphs;
    std::vector<CharCell> cells;
    int width = 0;
};

// A line that the attributes ask for, drawn across the text's advance width: rows
// [baseline_row + offset, baseline_row + offset + thickness), where baseline_row is the first
// row below the baseline and rows grow down.
struct Decoration {
    int offset;
    int thickness;
};

// Pictographs from U+1F000 up are shown as emoji, from a colour face where one is installed (as
// is any character with the emoji variation selector U+FE0F after it).
inline bool is_pictograph(char32_t c) {
    return c >= 0x1F000 && c < 0x1FB00;
}

// Whether a text needs the shaper: only when a character lies outside what is placed one glyph
// each, left to right: everything below U+0300 (ASCII, Latin-1, the Latin extensions) and the
// common punctuation and currency signs of U+2010-U+205E and U+20A0-U+20C0 (dashes, quotes,
// the ellipsis, the euro; the joiners and direction marks lie outside these ranges).
bool needs_shaping(std::string_view utf8);

// How a pixel column maps to a character position (for the edit control's mouse).
enum class HitRule {
    Containing, // the character whose cell holds x
    Nearest,    // the boundary between characters nearest to x (a click in the right half of
                // a character puts the cursor after it)
};

// Text is UTF-8; ill-formed bytes are drawn as U+FFFD, each maximal ill-formed part counting
// as one character (pm::utf8::decode), so on valid text character n is the edit control's
// insertion point n. Control characters (U+0000-U+001F, U+007F-U+009F), tab included, have no
// image and no width: expanding tabs is the caller's business, done by measuring the text on
// each side of them.
//
// Text is shaped: split into runs of one face, one script and one direction, each shaped word by
// word with the face's own tables (joining, conjuncts, marks), right-to-left runs shown in
// bidirectional order. Text that needs none of that (see needs_shaping) is placed one glyph per
// character without asking the shaper. Advances are whole
// hinted pixels and there is no kerning or optional ligature, so what advance() measures is
// exactly what layout() places, and in left-to-right text of one script the width of a
// concatenation is the sum of the widths of its parts.
//
// A character the face lacks comes from the best installed face that has it (its own
// ascent may exceed the metrics, which describe the primary face), marks and joiners from the
// face of the character they follow where it has them; when none has it, the face's
// missing-glyph shape is drawn.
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
    ShapedText shape(std::u32string_view text);

    // x of the start of each character, and the text's width as the last entry: n + 1 values
    // for a text of n characters.
    std::vector<int> char_positions(std::string_view utf8);
    // x of the start of character n; n past the end gives the text's width.
    int x_of_char(std::string_view utf8, std::size_t n);
    // The character position at pixel column x, in 0..n: x left of the text gives 0, x at or
    // past its right end gives n.
    std::size_t char_at_x(std::string_view utf8, int x, HitRule rule);

private:
    struct GlyphKey {
        const GlyphSource* source;
        unsigned index;
        friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
    };
    struct GlyphKeyHash {
        std::size_t operator()(const GlyphKey& k) const {
            return std::hash<const void*>()(k.source) ^
                   (std::size_t{k.index} * 0x9E3779B97F4A7C15u);
        }
    };
    struct Run;
    struct ShapingBuffer {
        void operator()(hb_buffer_t* buffer) const;
    };

    const GlyphImage& render_glyph(char32_t code_point);
    // The glyph `index` of `source`, with the attributes' bold and outline, cached.
    const GlyphImage& image(GlyphSource& source, unsigned index);
    // The face that draws `code_point`: the primary face, else a fallback face that has it,
    // else the primary face's missing-glyph shape.
    GlyphSource& source_of(char32_t code_point);
    // For a character shown as an emoji: a colour face that has it, else source_of.
    GlyphSource& emoji_source_of(char32_t code_point);
    std::vector<Run> runs(std::u32string_view text, std::span<const std::uint8_t> levels);
    void shape_run(std::u32string_view text, const Run& run, ShapedText& out);
    // The glyphs of one word of a run (with the spaces after it), shaped once and kept.
    const std::vector<ShapedGlyph>& shaped_word(const Run& run, std::u32string_view word);
    FontMetrics measure();

    FontSpec font_spec_;
    std::unique_ptr<GlyphSource> primary_;
    std::unique_ptr<FallbackFaces> fallback_;
    // unordered_map keeps the address of each element when it rehashes, so the pointers that
    // layout() hands out stay valid as more glyphs are cached.
    std::unordered_map<GlyphKey, GlyphImage, GlyphKeyHash> images_;
    std::unordered_map<char32_t, const GlyphImage*> by_code_point_;
    std::unordered_map<char32_t, GlyphSource*> sources_;
    std::unordered_map<char32_t, GlyphSource*> emoji_sources_;
    std::array<const GlyphImage*, 128> ascii_{};         // the common case, without hashing
    GlyphImage no_glyph_;                                // control characters
    std::unique_ptr<hb_buffer_t, ShapingBuffer> buffer_; // kept between texts for its memory
    // Words already shaped: an edit reshapes only the word it touches.
    ShapedWords words_;
    FontMetrics metrics_;
};

} // namespace pm::fonts
