// WinDrawText: one line of text aligned in a rectangle, with erasing, mnemonics and extents.
#include "fonts/font.h"
#include "gpi/api_boundary.h"
#include "gpi/text_line.h"
#include "pm/pmgpi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

using pm::gpi::ColorRole;
using pm::gpi::PresentationSpace;
using pm::gpi::report;

namespace {

// A rectangle may span the whole LONG range (a caller that means "no limit"), so its spans and
// midpoints are worked out in 64 bits and brought back within LONG.
LONG within_long(std::int64_t v) {
    return static_cast<LONG>(std::clamp<std::int64_t>(v, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

// The left end of a line `width` wide in the rectangle: DT_LEFT, DT_CENTER or DT_RIGHT.
LONG line_x(const RECTL& r, LONG width, ULONG flags) {
    if (flags & DT_RIGHT)
        return within_long(std::int64_t{r.xRight} - width);
    if (flags & DT_CENTER)
        return within_long(r.xLeft + (std::int64_t{r.xRight} - r.xLeft - width) / 2);
    return r.xLeft;
}

// The baseline of a line with these extents: DT_TOP puts its top at the rectangle's top,
// DT_BOTTOM its bottom at the rectangle's bottom, DT_VCENTER centres it.
LONG baseline_y(const RECTL& r, const pm::gpi::TextExtent& e, ULONG flags) {
    if (flags & DT_BOTTOM)
        return within_long(std::int64_t{r.yBottom} + e.descender);
    if (flags & DT_VCENTER)
        return within_long(r.yBottom +
                           (std::int64_t{r.yTop} - r.yBottom - (e.ascender + e.descender)) / 2 +
                           e.descender);
    return within_long(std::int64_t{r.yTop} - e.ascender);
}

LONG draw_text(PresentationSpace& ps, std::string_view text, RECTL& rect, LONG fore, LONG back,
               ULONG flags) {
    pm::gfx::Rgb fore_rgb = ps.foreground();
    pm::gfx::Rgb back_rgb = ps.background();
    if ((flags & DT_TEXTATTRS) == 0) {
        const auto f = ps.resolve(fore, ColorRole::Foreground);
        const auto b = ps.resolve(back, ColorRole::Background);
        if (!f.ok() || !b.ok()) {
            report(PMERR_INVALID_COLOR);
            return 0;
        }
        fore_rgb = f.value();
        back_rgb = b.value();
    }
    const auto measure = [&](std::string_view s) { return ps.measure(s).width; };
    const pm::gpi::TextLine line = pm::gpi::first_text_line(
        text, flags, within_long(std::int64_t{rect.xRight} - rect.xLeft), measure);
    const pm::gpi::TextExtent extent = ps.measure(line.shown);
    const LONG x = line_x(rect, extent.width, flags);
    const LONG y = baseline_y(rect, extent, flags);
    if (flags & DT_QUERYEXTENT) {
        rect = {x, y - extent.descender, x + extent.width, y + extent.ascender};
        return LONG(line.consumed);
    }
    if (flags & DT_ERASERECT)
        ps.fill_rect(rect, back_rgb);
    ps.draw_glyphs({x, y}, line.shown, fore_rgb, &rect);
    // A font made with FATTR_SEL_UNDERSCORE or FATTR_SEL_STRIKEOUT draws its lines here as it
    // does in GpiCharString; DT_UNDERSCORE and DT_STRIKEOUT add theirs to any font.
    for (const pm::fonts::Decoration& own : ps.font().decorations())
        ps.draw_decoration(x, x + extent.width, y, own.offset, own.thickness, fore_rgb, &rect);

    const pm::fonts::FontMetrics& m = ps.font().metrics();
    const auto underline = [&](LONG x0, LONG x1) {
        ps.draw_decoration(x0, x1, y, m.underscore_offset, m.underscore_thickness, fore_rgb, &rect);
    };
    if (line.mnemonic) {
        const std::string_view shown = line.shown;
        underline(x + measure(shown.substr(0, *line.mnemonic)),
                  x + measure(shown.substr(0, *line.mnemonic + line.mnemonic_length)));
    }
    if (flags & DT_UNDERSCORE)
        underline(x, x + extent.width);
    if (flags & DT_STRIKEOUT)
        ps.draw_decoration(x, x + extent.width, y, m.strikeout_offset, m.strikeout_thickness,
                           fore_rgb, &rect);
    return LONG(line.consumed);
}

} // namespace

LONG WinDrawText(HPS hps, LONG cchText, const CHAR* lpchText, PRECTL prcl, LONG clrFore,
                 LONG clrBack, ULONG flCmd) {
    return pm::gpi::with_space(hps, LONG(0), [&](PresentationSpace& ps) {
        if (prcl == nullptr || cchText < -1 || (cchText != 0 && lpchText == nullptr)) {
            report(PMERR_INVALID_PARAMETER);
            return LONG(0);
        }
        const std::string_view text =
            cchText == -1 ? std::string_view(lpchText)
                          : std::string_view(lpchText ? lpchText : "", std::size_t(cchText));
        return draw_text(ps, text, *prcl, clrFore, clrBack, flCmd);
    });
}
