// Font::shape: runs of one face, script and direction, each shaped with HarfBuzz and shown in
// bidirectional order, and the cell of each character worked out from the clusters.
#include "fonts/bidi.h"
#include "fonts/font.h"
#include "text/words.h"

#include <hb.h>

#include <algorithm>
#include <climits>

namespace pm::fonts {

struct Font::Run {
    std::size_t begin;
    std::size_t end;
    GlyphSource* source; // nullptr: control characters, which have neither glyph nor width
    std::uint8_t level;
    hb_script_t script; // HB_SCRIPT_COMMON while only neutral characters are in the run
};

namespace {

// Characters that belong to the character before them: marks, joiners, variation selectors,
// skin tones and emoji tags. They keep its face where it has them, and they take no cell.
bool continues_cluster(char32_t c) {
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
        (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
        (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
    default: return false;
    }
}

bool shown_as_emoji(std::u32string_view text, std::size_t i) {
    return is_pictograph(text[i]) || (i + 1 < text.size() && text[i + 1] == 0xFE0F);
}

bool is_neutral(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

// 26.6 fixed point to whole pixels, rounded.
int pixels(hb_position_t v) {
    return static_cast<int>((v + 32) >> 6);
}

// Optional ligatures and kerning would make a text's width differ from the sum of its parts,
// which the GPI's callers measure piece by piece; the required forms of every script stay.
constexpr hb_feature_t kFeatures[] = {
    {HB_TAG('k', 'e', 'r', 'n'), 0, 0, UINT_MAX},
    {HB_TAG('l', 'i', 'g', 'a'), 0, 0, UINT_MAX},
    {HB_TAG('c', 'l', 'i', 'g'), 0, 0, UINT_MAX},
};

} // namespace

void Font::ShapingBuffer::operator()(hb_buffer_t* buffer) const {
    hb_buffer_destroy(buffer);
}

std::vector<Font::Run> Font::runs(std::u32string_view text, std::span<const std::uint8_t> levels) {
    std::vector<Run> out;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const std::uint8_t level = levels.empty() ? 0 : levels[i];
        GlyphSource* source = nullptr;
        if (!is_control(c)) {
            const bool joins = !out.empty() && out.back().source && continues_cluster(c) &&
                               out.back().source->has_glyph(c);
            source = joins                     ? out.back().source
                     : shown_as_emoji(text, i) ? &emoji_source_of(c)
                                               : &source_of(c);
        }
        const hb_script_t script = hb_unicode_script(unicode, c);
        if (!out.empty()) {
            Run& run = out.back();
            if (run.source == source && run.level == level &&
                (is_neutral(script) || is_neutral(run.script) || run.script == script)) {
                run.end = i + 1;
                if (!is_neutral(script))
                    run.script = script;
                continue;
            }
        }
        out.push_back({i, i + 1, source, level, is_neutral(script) ? HB_SCRIPT_COMMON : script});
    }
    return out;
}

ShapedText Font::shape(std::u32string_view text) {
    ShapedText out;
    out.cells.resize(text.size());
    const std::vector<std::uint8_t> levels = bidi_levels(text);
    const std::vector<Run> pieces = runs(text, levels);
    std::vector<std::uint8_t> run_levels;
    run_levels.reserve(pieces.size());
    for (const Run& run : pieces)
        run_levels.push_back(run.level);
    for (std::size_t index : visual_order(run_levels))
        shape_run(text, pieces[index], out);
    return out;
}

void Font::shape_run(std::u32string_view text, const Run& run, ShapedText& out) {
    const bool rtl = is_right_to_left(run.level);
    if (!run.source) {
        for (std::size_t i = run.begin; i < run.end; ++i)
            out.cells[i] = {out.width, 0, run.level};
        return;
    }
    hb_font_t* shaper = run.source->shaping_font();
    if (!shaper) {
        // One glyph per character, shown in the run's direction.
        for (std::size_t n = 0; n < run.end - run.begin; ++n) {
            const std::size_t i = rtl ? run.end - 1 - n : run.begin + n;
            const GlyphImage& g = image(*run.source, run.source->glyph_index(text[i]));
            out.cells[i] = {out.width, g.advance, run.level};
            out.glyphs.push_back({&g, out.width});
            out.width += g.advance;
        }
        return;
    }
    // Words end after their spaces; a right-to-left run shows its last word first.
    std::vector<std::pair<std::size_t, std::size_t>> words;
    for (std::size_t b = run.begin; b < run.end;) {
        std::size_t e = b;
        while (e < run.end && text[e] != U' ')
            ++e;
        while (e < run.end && text[e] == U' ')
            ++e;
        words.emplace_back(b, e);
        b = e;
    }
    if (rtl)
        std::reverse(words.begin(), words.end());

    // embolden() and hollow() widen each glyph by a pixel; marks stay where the shaper put them.
    const int widening =
        (has(font_spec_.attrs, FontAttr::Bold) && run.source->metrics().weight != Weight::Bold) +
        has(font_spec_.attrs, FontAttr::Outline);
    const std::size_t n = run.end - run.begin;
    // Each cluster's extent, indexed by its first character.
    std::vector<int> left(n, INT_MAX);
    std::vector<int> width(n, 0);
    for (const auto& [b, e] : words) {
        for (const ShapedGlyph& g : shaped_word(run, text.substr(b, e - b))) {
            const int advance = g.advance > 0 ? g.advance + widening : g.advance;
            out.glyphs.push_back(
                {&image(*run.source, g.index), out.width + g.x_offset, g.y_offset});
            const std::size_t k = std::min(b - run.begin + g.cluster, n - 1);
            left[k] = std::min(left[k], out.width);
            width[k] += advance;
            out.width += advance;
        }
    }
    // A cluster's cell is shared out between its base characters, first to last in the run's
    // direction; its marks and joiners stand at the edge where the base before them ends.
    for (std::size_t k = 0; k < n;) {
        std::size_t end = k + 1;
        while (end < n && left[end] == INT_MAX)
            ++end;
        const int x0 = left[k] == INT_MAX ? out.width : left[k];
        int bases = 0;
        for (std::size_t i = k; i < end; ++i)
            bases += i == k || !continues_cluster(text[run.begin + i]);
        int done = 0;
        for (std::size_t i = k; i < end; ++i) {
            const bool base = i == k || !continues_cluster(text[run.begin + i]);
            const int from = width[k] * done / bases;
            const int to = base ? width[k] * (done + 1) / bases : from;
            const int x = rtl ? x0 + width[k] - to : x0 + from;
            out.cells[run.begin + i] = {x, to - from, run.level};
            done += base;
        }
        k = end;
    }
}

const std::vector<ShapedGlyph>& Font::shaped_word(const Run& run, std::u32string_view word) {
    WordKey key{run.source, run.level, run.script, std::u32string(word)};
    if (const std::vector<ShapedGlyph>* known = words_.find(key))
        return *known;

    if (!buffer_)
        buffer_.reset(hb_buffer_create());
    hb_buffer_t* buffer = buffer_.get();
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_codepoints(buffer, reinterpret_cast<const std::uint32_t*>(word.data()),
                             static_cast<int>(word.size()), 0, static_cast<int>(word.size()));
    hb_buffer_set_direction(buffer,
                            is_right_to_left(run.level) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, run.script);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(run.source->shaping_font(), buffer, kFeatures, std::size(kFeatures));

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(count);
    for (unsigned g = 0; g < count; ++g)
        glyphs.push_back({infos[g].codepoint, pixels(positions[g].x_offset),
                          pixels(positions[g].y_offset), pixels(positions[g].x_advance),
                          infos[g].cluster});
    return words_.add(std::move(key), std::move(glyphs));
}

} // namespace pm::fonts
