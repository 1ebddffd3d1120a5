// The API of bitmaps: GpiLoadBitmap from the program's resources, WinDrawBitmap, GpiDeleteBitmap.
#include "gpi/api_boundary.h"
#include "pm/pmgpi.h"
#include "pm/pmres.h"

using pm::gpi::current_gpi;
using pm::gpi::Gpi;
using pm::gpi::LoadedBitmap;
using pm::gpi::PresentationSpace;
using pm::gpi::report;
using pm::gpi::with_space;

HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG id, LONG cx, LONG cy) {
    return with_space(hps, HBITMAP(NULLHANDLE), [&](PresentationSpace&) -> HBITMAP {
        const auto* resource = PmQueryResource<PMPALETTEIMAGE>(hmod, id);
        if (resource == nullptr) {
            report(PMERR_RESOURCE_NOT_FOUND);
            return NULLHANDLE;
        }
        auto bitmap = LoadedBitmap::from_resource(*resource, {cx, cy});
        if (!bitmap) {
            report(PMERR_INVALID_PARAMETER);
            return NULLHANDLE;
        }
        const HBITMAP hbm = current_gpi()->add_bitmap(std::move(*bitmap));
        if (hbm == NULLHANDLE)
            report(PMERR_INSUFFICIENT_MEMORY);
        return hbm;
    });
}

BOOL GpiDeleteBitmap(HBITMAP hbm) {
    Gpi* gpi = current_gpi();
    if (gpi == nullptr || !gpi->delete_bitmap(hbm)) {
        report(PMERR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

// The colours of a bitmap resource are its own palette's, so clrFore and clrBack (PM's colours
// for two-colour bitmaps) do not apply.
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc, const POINTL* pptlDst,
                   LONG /*clrFore*/, LONG /*clrBack*/, ULONG fl) {
    return with_space(hpsDst, FALSE, [&](PresentationSpace& ps) {
        const LoadedBitmap* bitmap = current_gpi()->bitmap(hbm);
        if (bitmap == nullptr || pptlDst == nullptr) {
            report(PMERR_INVALID_PARAMETER);
            return FALSE;
        }
        const pm::gfx::IndexedImage image = pwrcSrc ? bitmap->image(*pwrcSrc) : bitmap->image();
        // With DBM_STRETCH pptlDst points at the target rectangle, as PM defines it.
        const RECTL* stretch =
            (fl & DBM_STRETCH) ? reinterpret_cast<const RECTL*>(pptlDst) : nullptr;
        ps.draw_image(image, *pptlDst, stretch);
        return TRUE;
    });
}
