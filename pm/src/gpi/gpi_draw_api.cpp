// The API of lines, boxes, pels and area fills: GpiMove, GpiLine, GpiBox, WinFillRect...
#include "gpi/api_boundary.h"
#include "pm/pmgpi.h"

#include <span>

using pm::gpi::PresentationSpace;
using pm::gpi::report;
using pm::gpi::result_of;
using pm::gpi::with_space;

namespace {

// Runs f when the point argument is there; a null pointer is PMERR_INVALID_PARAMETER.
template <class R, class F>
R with_point(const POINTL* pptl, R failure, F f) {
    // Tested before f runs, so a call without its point changes nothing in the space.
    if (pptl == nullptr) {
        report(PMERR_INVALID_PARAMETER);
        return failure;
    }
    return f(*pptl);
}

} // namespace

// The handle is checked before the point, because with_point runs inside with_space: when both are
// bad, the error is PMERR_INVALID_HPS.
BOOL GpiMove(HPS hps, const POINTL* pptl) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        return with_point(pptl, FALSE, [&](POINTL p) {
            ps.move(p);
            return TRUE;
        });
    });
}

BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptl) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        if (pptl == nullptr) {
            report(PMERR_INVALID_PARAMETER);
            return FALSE;
        }
        *pptl = ps.position();
        return TRUE;
    });
}

LONG GpiLine(HPS hps, const POINTL* pptl) {
    return with_space(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        return with_point(pptl, GPI_ERROR, [&](POINTL p) {
            // line_to hands back no status here, so a good handle and point are enough for GPI_OK.
            ps.line_to(p);
            return GPI_OK;
        });
    });
}

LONG GpiPolyLine(HPS hps, LONG lCount, const POINTL* aptl) {
    return with_space(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        // A null array is accepted with a count of 0: the space then gets an empty span and the
        // call succeeds.
        if (lCount < 0 || (lCount > 0 && aptl == nullptr)) {
            report(PMERR_INVALID_PARAMETER);
            return GPI_ERROR;
        }
        ps.polyline(std::span<const POINTL>(aptl, aptl ? std::size_t(lCount) : 0));
        return GPI_OK;
    });
}

LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptl, LONG lHRound, LONG lVRound) {
    return with_space(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        return with_point(pptl, GPI_ERROR, [&](POINTL p) {
            // Unlike the line calls, box returns a Status, so a refusal by the space reaches the
            // caller as GPI_ERROR with its error reported.
            return result_of(ps.box(lControl, p, lHRound, lVRound), GPI_OK, GPI_ERROR);
        });
    });
}

LONG GpiSetPel(HPS hps, const POINTL* pptl) {
    return with_space(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        return with_point(pptl, GPI_ERROR, [&](POINTL p) {
            ps.set_pel(p);
            return GPI_OK;
        });
    });
}

LONG GpiQueryPel(HPS hps, const POINTL* pptl) {
    // CLR_NOINDEX is the answer to a bad handle and to a null point alike; the reported error
    // tells them apart.
    return with_space(hps, CLR_NOINDEX, [&](PresentationSpace& ps) {
        return with_point(pptl, CLR_NOINDEX, [&](POINTL p) { return ps.query_pel(p); });
    });
}

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        if (prcl == nullptr) {
            report(PMERR_INVALID_PARAMETER);
            return FALSE;
        }
        // The Background role makes CLR_DEFAULT stand for the background colour, as an erased area
        // needs, and not for the neutral colour of lines and text.
        const auto colour = ps.resolve(lColor, pm::gpi::ColorRole::Background);
        // The colour is settled before fill_rect is called, so an invalid one leaves the pixels
        // untouched.
        if (!colour.ok()) {
            report(colour.error());
            return FALSE;
        }
        ps.fill_rect(*prcl, colour.value());
        return TRUE;
    });
}
