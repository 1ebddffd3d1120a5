// Helpers for the PM API boundary: find the Core and the windows a call names, and turn an
// internal failure into PM's failure value plus WinGetLastError.
#pragma once

#include "core/core.h"
#include "core/result.h"
#include "core/window.h"

namespace pm::api {

// The current Core, or nullptr with no error recorded anywhere (there is nowhere to record it).
Core* core();
// Records the error for WinGetLastError and returns `failure`, for `return fail(...)`.
template <class R>
R fail(ERRORID id, R failure) {
    if (Core* s = core())
        s->set_error(id);
    return failure;
}
// The window a call names; nullptr (and PMERR_INVALID_HWND) for a bad or stale handle or when
// no Core exists.
Window* window(HWND hwnd);
// window() that also refuses the desktop and the object window (PMERR_INVALID_HWND).
Window* ordinary_window(HWND hwnd);
// For calls whose first argument must be HWND_DESKTOP or the desktop's real handle.
bool is_desktop_arg(HWND hwnd);

// PM's BOOL for a status, recording its error.
BOOL to_bool(Status status);

} // namespace pm::api
