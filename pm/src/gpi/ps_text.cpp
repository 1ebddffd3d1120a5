// PresentationSpace: logical fonts, text measurement and the drawing of glyphs.
#include "gpi/presentation_space.h"

#include "fonts/font_registry.h"
#include "pm/pmgpi.h"

#include <optional>

namespace pm::gpi {

namespace {

// PM's local font identifiers run from 1 to 254; 0 is the default font.
constexpr LONG kMaxLcid = 254;

} // namespace

void PresentationSpace::set_default_font(fonts::Font& font) {
    // This comparison must come before default_font_ changes; afterwards a space using the default
    // would no longer be recognised and would keep drawing with the old font.
    if (font_ == default_font_)
        font_ = &font;
    default_font_ = &font;
}

Status PresentationSpace::create_logical_font(LONG lcid, fonts::Font& font) {
    if (lcid < 1 || lcid > kMaxLcid)
        return Error{PMERR_INVALID_PARAMETER};
    // An identifier already in use is simply pointed at the new font. Only the address is kept, so
    // the font must outlive its entry here.
    logical_fonts_[lcid] = &font;
    // font_ is a copy of the map's pointer, so redefining the current set has to update it too.
    if (char_set_ == lcid)
        font_ = &font;
    return Status::success();
}

Status PresentationSpace::set_char_set(LONG lcid) {
    if (lcid == LCID_DEFAULT) {
        font_ = default_font_;
        char_set_ = lcid;
        return Status::success();
    }
    const auto it = logical_fonts_.find(lcid);
    // On failure the font and the character set both stay as they were.
    if (it == logical_fonts_.end())
        return Error{PMERR_INVALID_FONT};
    font_ = it->second;
    char_set_ = lcid;
    return Status::success();
}

Status PresentationSpace::delete_set_id(LONG lcid) {
    if (logical_fonts_.erase(lcid) == 0)
        return Error{PMERR_INVALID_FONT};
    // Deleting the font in use falls back to the default, as a PS never lacks a font.
    if (char_set_ == lcid)
        return set_char_set(LCID_DEFAULT);
    return Status::success();
}

TextExtent PresentationSpace::measure(std::string_view utf8) {
    const auto& m = font_->metrics();
    return {font_->advance(utf8), m.ascender, m.descender};
}

void PresentationSpace::draw_glyphs(POINTL start, std::string_view utf8, gfx::Rgb colour,
                                    const RECTL* clip) {
    // The optional keeps the narrowed painter alive for the whole loop, since the reference below
    // may refer to it.
    std::optional<gfx::Painter> narrowed;
    if (clip != nullptr)
        narrowed.emplace(painter_.narrowed(to_surface(*clip)));
    gfx::Painter& painter = narrowed ? *narrowed : painter_;
    // The glyphs' "baseline row" is the first row below the baseline: window row y - 1.
    const Point pen = to_surface(POINTL{start.x, start.y - 1});
    for (const fonts::GlyphPlacement& placement : font_->layout(utf8)) {
        const fonts::GlyphImage& glyph = *placement.image;
        // Skipping an empty image shifts nothing, because each placement carries its own x.
        if (glyph.width == 0 || glyph.height == 0)
            continue;
        const int x = pen.x + placement.x + glyph.bearing_x;
        // Surface rows grow downwards, so upward distances are subtracted: a pen at row 50 and a
        // bearing_y of 12 put the glyph's top at row 38.
        const int y = pen.y - placement.y - glyph.bearing_y;
        if (glyph.colour.empty())
            painter.blend_mask(x, y, glyph.bytes.data(), glyph.width, glyph.height, glyph.pitch,
                               colour);
        else
            painter.blend_premultiplied(x, y, glyph.colour.data(), glyph.width, glyph.height);
    }
}

// With y = 20, offset 1 and thickness 2 the band is yBottom 17, yTop 19, that is window rows 18
// and 17; offset 0 would start at row 19.
void PresentationSpace::draw_decoration(int x0, int x1, int y, int offset, int thickness,
                                        gfx::Rgb colour, const RECTL* clip) {
    if (x1 <= x0 || thickness <= 0)
        return;
    // Rows counted down from the first row below the baseline (window row y - 1).
    const RECTL band{x0, y - offset - thickness, x1, y - offset};
    if (clip == nullptr) {
        painter_.fill_rect(to_surface(band), colour);
        return;
    }
    painter_.narrowed(to_surface(*clip)).fill_rect(to_surface(band), colour);
}

void PresentationSpace::char_string_at(POINTL start, std::string_view utf8) {
    const TextExtent extent = measure(utf8);
    // The box has to be filled before the glyphs, or it would cover them. It is filled even when
    // the foreground mix leaves the text itself undrawn.
    if (back_mix_ == BM_OVERPAINT)
        painter_.fill_rect(to_surface(RECTL{start.x, start.y - extent.descender,
                                            start.x + extent.width, start.y + extent.ascender}),
                           background());
    // Of the foreground mixes only LeaveAlone matters for text; under the others the glyphs and
    // lines are drawn alike in the plain colour.
    if (foreground_mix() != gfx::Mix::LeaveAlone) {
        const gfx::Rgb colour = foreground();
        draw_glyphs(start, utf8, colour, nullptr);
        for (const fonts::Decoration& line : font_->decorations())
            draw_decoration(start.x, start.x + extent.width, start.y, line.offset, line.thickness,
                            colour, nullptr);
    }
    // The position advances even if nothing was drawn, so that a following string lands in the
    // same place.
    position_ = {start.x + extent.width, start.y};
}

} // namespace pm::gpi
