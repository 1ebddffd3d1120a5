// Helpers for the PM API boundary: find the Core and the windows a call names, and turn an
// internal failure into PM's failure value plus WinGetLastError.
#include "core/api.h"

#include "core/window_table.h"
#include "core/wm.h"

namespace pm::api {

Core* core() {
    return Core::current();
}

Window* window(HWND hwnd) {
    Core* s = core();
    if (!s)
        return nullptr;
    Window* w = s->windows().find(hwnd);
    if (!w)
        s->set_error(PMERR_INVALID_HWND);
    return w;
}

Window* ordinary_window(HWND hwnd) {
    Window* w = window(hwnd);
    if (w && (wm::is_desktop(*w) || wm::is_object(*w)))
        return fail(PMERR_INVALID_HWND, nullptr);
    return w;
}

bool is_desktop_arg(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w)
        return false;
    if (!wm::is_desktop(*w)) {
        core()->set_error(PMERR_INVALID_HWND);
        return false;
    }
    return true;
}

BOOL to_bool(Status status) {
    if (status)
        return TRUE;
    return fail(status.error(), FALSE);
}

} // namespace pm::api
