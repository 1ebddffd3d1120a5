// The API of fonts and text: GpiCharStringAt, GpiQueryTextBox, GpiCreateLogFont...
#include "fonts/fattrs.h"
#include "fonts/font_registry.h"
#include "gpi/api_boundary.h"
#include "pm/pmgpi.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <strings.h>

using pm::gpi::PresentationSpace;
using pm::gpi::report;
using pm::gpi::result_of;
using pm::gpi::with_space;

namespace {

// The counted text of a call, or nothing (PMERR_INVALID_PARAMETER reported) when the count is
// negative or the pointer is missing.
std::optional<std::string_view> counted_text(LONG count, const CHAR* text) {
    // A null pointer is accepted with a count of 0, which is an empty string and not an error.
    if (count < 0 || (count > 0 && text == nullptr)) {
        report(PMERR_INVALID_PARAMETER);
        return std::nullopt;
    }
    // The count alone sets the length, so the text needs no terminating zero. The literal stands
    // in for a null pointer, so the view's data pointer is not null even then.
    return std::string_view(text ? text : "", std::size_t(count));
}

} // namespace

LONG GpiCharStringAt(HPS hps, const POINTL* pptl, LONG lCount, const CHAR* pchString) {
    return with_space(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        const auto text = counted_text(lCount, pchString);
        if (!text)
            return GPI_ERROR;
        if (pptl == nullptr) {
            report(PMERR_INVALID_PARAMETER);
            return GPI_ERROR;
        }
        ps.char_string_at(*pptl, *text);
        return GPI_OK;
    });
}

LONG GpiCharString(HPS hps, LONG lCount, const CHAR* pchString) {
    return with_space(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        const auto text = counted_text(lCount, pchString);
        if (!text)
            return GPI_ERROR;
        // The text starts at the space's current position, so there is no point argument to check.
        ps.char_string_at(ps.position(), *text);
        return GPI_OK;
    });
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, const CHAR* pchString, LONG lCount2,
                     PPOINTL aptlPoints) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        const auto text = counted_text(lCount1, pchString);
        if (!text)
            return FALSE;
        if (lCount2 < 0 || (lCount2 > 0 && aptlPoints == nullptr)) {
            report(PMERR_INVALID_PARAMETER);
            return FALSE;
        }
        const pm::gpi::TextExtent e = ps.measure(*text);
        // The points are relative to the start of the baseline, with y growing upwards, and their
        // order must match the TXTBOX_ indexes. A width of 50, ascender 12 and descender 3 give
        // (0,12), (0,-3), (50,12), (50,-3) and, where a following string would join on, (50,0).
        const POINTL box[TXTBOX_COUNT] = {
            {0, e.ascender},         // TXTBOX_TOPLEFT
            {0, -e.descender},       // TXTBOX_BOTTOMLEFT
            {e.width, e.ascender},   // TXTBOX_TOPRIGHT
            {e.width, -e.descender}, // TXTBOX_BOTTOMRIGHT
            {e.width, 0},            // TXTBOX_CONCAT
        };
        // A caller asking for fewer points gets the first ones, and elements past TXTBOX_COUNT are
        // left untouched. With a count of 0 nothing is written, so a null array is fine there.
        std::copy_n(box, std::min<LONG>(lCount2, TXTBOX_COUNT), aptlPoints);
        return TRUE;
    });
}

LONG GpiCreateLogFont(HPS hps, const void* /*pName: PM's logical font name, unused*/, LONG lLcid,
                      const FATTRS* pfat) {
    return with_space(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        if (pfat == nullptr) {
            report(PMERR_INVALID_PARAMETER);
            return GPI_ERROR;
        }
        pm::fonts::FontRegistry& registry = ps.font_registry();
        const auto font_spec = pm::fonts::spec_from_fattrs(*pfat, registry);
        if (!font_spec.ok()) {
            report(font_spec.error());
            return GPI_ERROR;
        }
        // The font is stored under lLcid before the face names are compared, so FONT_DEFAULT is
        // still a success: the identifier can be used, only with another face.
        if (!result_of(ps.create_logical_font(lLcid, registry.font(font_spec.value())), true,
                       false))
            return GPI_ERROR;
        // A face that is not installed is drawn in the default face, which PM reports.
        const std::string& realised = registry.realised_spec(font_spec.value()).face;
        // strnlen stops at FACESIZE, so a name that fills the whole field without a terminating
        // zero is not read past its end.
        const std::size_t asked = strnlen(pfat->szFacename, FACESIZE);
        // Case is ignored. The lengths must agree as well, since strncasecmp looks at only the
        // first `asked` characters: "Mono" would otherwise match "Mono Bold".
        const bool matched =
            realised.size() == asked && strncasecmp(realised.c_str(), pfat->szFacename, asked) == 0;
        return matched ? FONT_MATCH : FONT_DEFAULT;
    });
}

BOOL GpiSetCharSet(HPS hps, LONG lLcid) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        return result_of(ps.set_char_set(lLcid), TRUE, FALSE);
    });
}

LONG GpiQueryCharSet(HPS hps) {
    // with_space takes its result type from the failure value, so the cast makes that type LONG.
    return with_space(hps, LONG(GPI_ALTERROR), [](PresentationSpace& ps) { return ps.char_set(); });
}

BOOL GpiDeleteSetId(HPS hps, LONG lLcid) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        return result_of(ps.delete_set_id(lLcid), TRUE, FALSE);
    });
}

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        // A length of 0 is valid even with a null pointer: the call then succeeds and copies
        // nothing.
        if (lMetricsLength < 0 || (lMetricsLength > 0 && pfmMetrics == nullptr)) {
            report(PMERR_INVALID_PARAMETER);
            return FALSE;
        }
        // PM fills as much of the record as the caller's length allows.
        const FONTMETRICS metrics =
            pm::fonts::font_metrics_of(ps.font(), ps.font_registry().resolution());
        // memcpy must not be given a null pointer, even for 0 bytes. A short length gets the
        // leading bytes of the record, and a longer one leaves the rest of the caller's buffer
        // unchanged.
        if (lMetricsLength > 0)
            std::memcpy(pfmMetrics, &metrics,
                        std::min<std::size_t>(std::size_t(lMetricsLength), sizeof metrics));
        return TRUE;
    });
}
