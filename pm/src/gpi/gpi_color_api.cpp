// The API of colours and mixes: GpiCreateLogColorTable, GpiSetColor, GpiSetMix and queries.
#include "gpi/api_boundary.h"
#include "pm/pmgpi.h"

#include <span>

using pm::gpi::PresentationSpace;
using pm::gpi::report;
using pm::gpi::result_of;
using pm::gpi::with_space;

// Turns the calls on colours and mixes into calls on the PresentationSpace that the handle names.
// with_space answers a bad handle with the call's own failure value. The setters then pass the
// space's Status through result_of, which reports an error and gives FALSE, while the queries
// return the space's value unchanged. Only the colour table's count and pointer are checked here;
// colours, mixes and options are left to the space.
BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount,
                            const LONG* alTable) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        if (lCount < 0 || (lCount > 0 && alTable == nullptr)) {
            report(PMERR_INVALID_PARAMETER);
            return FALSE;
        }
        // A null alTable gets this far only with a count of 0, and then becomes an empty span.
        const std::span<const LONG> table(alTable, alTable ? std::size_t(lCount) : 0);
        return result_of(ps.create_color_table(flOptions, lFormat, lStart, table), TRUE, FALSE);
    });
}

BOOL GpiSetColor(HPS hps, LONG lColor) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        return result_of(ps.set_color(lColor), TRUE, FALSE);
    });
}

LONG GpiQueryColor(HPS hps) {
    return with_space(hps, CLR_ERROR, [](PresentationSpace& ps) { return ps.color(); });
}

BOOL GpiSetBackColor(HPS hps, LONG lColor) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        return result_of(ps.set_back_color(lColor), TRUE, FALSE);
    });
}

LONG GpiQueryBackColor(HPS hps) {
    return with_space(hps, CLR_ERROR, [](PresentationSpace& ps) { return ps.back_color(); });
}

BOOL GpiSetMix(HPS hps, LONG lMixMode) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        return result_of(ps.set_mix(lMixMode), TRUE, FALSE);
    });
}

LONG GpiQueryMix(HPS hps) {
    return with_space(hps, FM_ERROR, [](PresentationSpace& ps) { return ps.mix(); });
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode) {
    return with_space(hps, FALSE, [&](PresentationSpace& ps) {
        return result_of(ps.set_back_mix(lMixMode), TRUE, FALSE);
    });
}

LONG GpiQueryBackMix(HPS hps) {
    return with_space(hps, BM_ERROR, [](PresentationSpace& ps) { return ps.back_mix(); });
}
