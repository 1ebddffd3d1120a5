// Helpers of the GPI's API functions: handle checks and turning Status into PM's results.
#pragma once

#include "core/result.h"
#include "gpi/drawing.h"
#include "pm/pmerr.h"

namespace pm::gpi {

// Reports `error` through the current Gpi, if there is one.
inline void report(ERRORID error) {
    if (Gpi* gpi = current_gpi())
        gpi->report(error);
}

// Runs f(PresentationSpace&) for the space `hps` names and returns its result; a handle that
// names no space (or no Gpi at all) gives `failure` and PMERR_INVALID_HPS.
template <class R, class F>
R with_space(HPS hps, R failure, F f) {
    Gpi* gpi = current_gpi();
    PresentationSpace* ps = gpi != nullptr ? gpi->space(hps) : nullptr;
    if (ps == nullptr) {
        report(PMERR_INVALID_HPS);
        return failure;
    }
    return f(*ps);
}

// `success` when the status is ok; else `failure`, with the status's error reported.
template <class R>
R result_of(const Status& status, R success, R failure) {
    if (status.ok())
        return success;
    report(status.error());
    return failure;
}

} // namespace pm::gpi
