// Font: glyph lookup and caching, metrics, and the one measuring rule that layout and hit
// testing share.
#include "fonts/font.h"

#include "base/utf8.h"
#include "fonts/glyph_effects.h"
#include "text/words.h"

#include <algorithm>

namespace pm::fonts {
namespace {

// The code point at `pos`, moving `pos` past it; `pos` must be inside the text.
char32_t next_code_point(std::string_view utf8, std::size_t& pos) {
    // Callers loop until `pos` reaches the end of the text, so they depend on each decoded length
    // being at least 1.
    const utf8::Decoded d = utf8::decode(utf8.substr(pos));
    pos += d.length;
    return d.code_point;
}

// The result has one entry per decoded character. A character takes at least one byte, so the byte
// count is enough to reserve.
std::u32string code_points(std::string_view utf8) {
    std::u32string text;
    text.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();)
        text.push_back(next_code_point(utf8, pos));
    return text;
}

// Calls visit(glyph) for each character of `utf8`, in order.
template <class Visit>
void for_each_glyph(Font& font, std::string_view utf8, Visit visit) {
    for (std::size_t pos = 0; pos < utf8.size();)
        visit(font.glyph(next_code_point(utf8, pos)));
}

// The widths of the characters of `utf8` in the text's order.
template <class Visit>
void for_each_width(Font& font, std::string_view utf8, Visit visit) {
    // advance() and char_positions() both measure through here, and layout() makes the same choice
    // between plain and shaped text. Changing the test in one place only would let drawn text and
    // measured text drift apart.
    if (!needs_shaping(utf8)) {
        for_each_glyph(font, utf8, [&](const GlyphImage& g) { visit(g.advance); });
        return;
    }
    for (const CharCell& cell : font.shape(code_points(utf8)).cells)
        visit(cell.width);
}

} // namespace

// Returns false only when every character can be placed by its own advance, one after another.
// Anything not known to be that simple counts as needing shaping, which includes Greek, Cyrillic
// and combining marks.
bool needs_shaping(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        // Code points below U+0300 are written with lead bytes below 0xCC.
        const auto lead = static_cast<unsigned char>(utf8[pos]);
        // Continuation bytes are 0x80 to 0xBF, also below 0xCC, so stepping byte by byte needs no
        // decoding: "é" is C3 A9 and passes in two steps.
        if (lead < 0xCC) {
            ++pos;
            continue;
        }
        // Lead byte 0xE2 covers U+2000 to U+2FFF, the only block beyond U+02FF with characters let
        // through here.
        if (lead != 0xE2)
            return true;
        const char32_t c = next_code_point(utf8, pos);
        // The gaps in these ranges are deliberate: zero-width joiners, direction marks, embeddings
        // and isolates fall in them and need shaping. The second range holds currency signs, so
        // the euro, U+20AC, stays on the plain path.
        const bool punctuation = (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E);
        if (!punctuation && !(c >= 0x20A0 && c <= 0x20C0))
            return true;
    }
    return false;
}

Font::Font(FontSpec font_spec, std::unique_ptr<GlyphSource> primary,
           std::unique_ptr<FallbackFaces> fallback)
    : font_spec_(std::move(font_spec)), primary_(std::move(primary)),
      fallback_(std::move(fallback)) {
    // measure() renders glyphs through the caches, so it must run after the members are set.
    // Nothing it calls may read metrics_, which is still unfilled.
    metrics_ = measure();
}

FontMetrics Font::measure() {
    const FaceMetrics& face = primary_->metrics();
    FontMetrics m;
    m.family = face.family;
    m.em_height = face.em_height;
    m.ascender = face.ascender;
    m.descender = face.descender;
    m.line_height = face.ascender + face.descender;
    // With ascender 12, descender 4 and em height 13, the line is 16 high and the internal leading
    // 3. A line shorter than the em gives 0.
    m.internal_leading = std::max(0, m.line_height - face.em_height);
    m.external_leading = face.line_gap;
    m.x_height = face.x_height;
    m.underscore_offset = face.underscore_offset;
    m.underscore_thickness = face.underscore_thickness;
    m.strikeout_offset = face.strikeout_offset;
    m.strikeout_thickness = face.strikeout_thickness;
    m.fixed_pitch = face.fixed_pitch;
    m.scalable = face.scalable;
    m.weight = has(font_spec_.attrs, FontAttr::Bold) ? Weight::Bold : face.weight;
    m.slant = face.slant;

    // Measured from the glyphs as drawn, so that synthetic bold and outline count.
    int letters = 0;
    for (char32_t c = 'A'; c <= 'Z'; ++c)
        letters += glyph(c).advance + glyph(c + ('a' - 'A')).advance;
    // There are 52 letters, and adding half of that rounds to the nearest pixel: a sum of 390
    // gives 416 / 52 = 8, where plain division would give 7.
    m.ave_char_width = (letters + 26) / 52;
    // embolden() and hollow() each widen every glyph by one pixel.
    const bool synthetic_bold =
        has(font_spec_.attrs, FontAttr::Bold) && face.weight != Weight::Bold;
    const bool outline = has(font_spec_.attrs, FontAttr::Outline);
    m.max_char_width = face.max_advance + (synthetic_bold ? 1 : 0) + (outline ? 1 : 0);
    return m;
}

std::vector<Decoration> Font::decorations() const {
    std::vector<Decoration> lines;
    if (has(font_spec_.attrs, FontAttr::Underscore))
        lines.push_back({metrics_.underscore_offset, metrics_.underscore_thickness});
    if (has(font_spec_.attrs, FontAttr::Strikeout))
        lines.push_back({metrics_.strikeout_offset, metrics_.strikeout_thickness});
    return lines;
}

// Both caches hold pointers to images kept elsewhere in the Font, and layout() hands such pointers
// out. Stored images must therefore keep their addresses for as long as the Font lives.
const GlyphImage& Font::glyph(char32_t code_point) {
    if (code_point < ascii_.size()) {
        const GlyphImage*& slot = ascii_[code_point];
        if (!slot)
            slot = &render_glyph(code_point);
        return *slot;
    }
    if (auto it = by_code_point_.find(code_point); it != by_code_point_.end())
        return *it->second;
    return *by_code_point_.emplace(code_point, &render_glyph(code_point)).first->second;
}

const GlyphImage& Font::render_glyph(char32_t code_point) {
    if (is_control(code_point))
        return no_glyph_;
    // Pictographs look for a colour face first, even when the primary face has the character.
    GlyphSource& source =
        is_pictograph(code_point) ? emoji_source_of(code_point) : source_of(code_point);
    // Glyph indices belong to one face, so the index must come from the source that will render
    // it.
    return image(source, source.glyph_index(code_point));
}

// The primary face wins whenever it has the character. Otherwise the outcome of the fallback
// search is remembered, including a failed one, which is stored as the primary face, so the
// installed faces are not ranked again for that character.
GlyphSource& Font::source_of(char32_t code_point) {
    if (primary_->has_glyph(code_point))
        return *primary_;
    if (auto it = sources_.find(code_point); it != sources_.end())
        return *it->second;
    GlyphSource* other = fallback_ ? fallback_->source_for(code_point) : nullptr;
    return *sources_.emplace(code_point, other ? other : primary_.get()).first->second;
}

GlyphSource& Font::emoji_source_of(char32_t code_point) {
    if (auto it = emoji_sources_.find(code_point); it != emoji_sources_.end())
        return *it->second;
    GlyphSource* colour = fallback_ ? fallback_->colour_source_for(code_point) : nullptr;
    return *emoji_sources_.emplace(code_point, colour ? colour : &source_of(code_point))
                .first->second;
}

const GlyphImage& Font::image(GlyphSource& source, unsigned index) {
    // The source is part of the key because the same index means different glyphs in different
    // faces. Characters that share a glyph share one image.
    const GlyphKey key{&source, index};
    if (auto it = images_.find(key); it != images_.end())
        return it->second;
    GlyphImage image = source.render(index);
    if (image.colour.empty()) {
        // The weight tested is that of the face drawn from, so a regular fallback face is
        // thickened even beside a truly bold primary. Bold comes before outline so that the
        // outline follows the thickened shape.
        if (has(font_spec_.attrs, FontAttr::Bold) && source.metrics().weight != Weight::Bold)
            embolden(image);
        if (has(font_spec_.attrs, FontAttr::Outline))
            hollow(image);
    }
    return images_.emplace(key, std::move(image)).first->second;
}

int Font::advance(std::string_view utf8) {
    int width = 0;
    for_each_width(*this, utf8, [&](int w) { width += w; });
    return width;
}

std::vector<GlyphPlacement> Font::layout(std::string_view utf8) {
    if (needs_shaping(utf8))
        return shape(code_points(utf8)).glyphs;
    std::vector<GlyphPlacement> placements;
    placements.reserve(utf8.size());
    int x = 0;
    for_each_glyph(*this, utf8, [&](const GlyphImage& g) {
        placements.push_back({&g, x});
        x += g.advance;
    });
    return placements;
}

// Gives one more entry than there are characters: widths 6, 3 and 7 give 0, 6, 9, 16. The last is
// the total width, equal to advance(), and empty text gives a single 0.
std::vector<int> Font::char_positions(std::string_view utf8) {
    std::vector<int> xs;
    xs.reserve(utf8.size() + 1);
    int x = 0;
    for_each_width(*this, utf8, [&](int w) {
        xs.push_back(x);
        x += w;
    });
    xs.push_back(x);
    return xs;
}

int Font::x_of_char(std::string_view utf8, std::size_t n) {
    const std::vector<int> xs = char_positions(utf8);
    // An index past the end gives the right edge of the text.
    return xs[std::min(n, xs.size() - 1)];
}

std::size_t Font::char_at_x(std::string_view utf8, int x, HitRule rule) {
    const std::vector<int> xs = char_positions(utf8);
    for (std::size_t index = 0; index + 1 < xs.size(); ++index) {
        const int left = xs[index];
        const int width = xs[index + 1] - left;
        // Containing: x lies in [left, left + width). Nearest: x lies left of the cell's middle.
        const int limit = rule == HitRule::Containing ? left + width : left + (width + 1) / 2;
        if (x < limit)
            return index;
    }
    // Past the last limit the result is the number of characters, the position after the text.
    return xs.size() - 1;
}

} // namespace pm::fonts
