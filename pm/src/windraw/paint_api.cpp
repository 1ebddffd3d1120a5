// WinGetPS, WinReleasePS, WinBeginPaint and WinEndPaint: presentation spaces on a window's
// part of its top-level window's surface.
#include "core/api.h"
#include "core/wm.h"
#include "gpi/drawing.h"
#include "gpi/window_ps.h"
#include "pm/pmwin.h"
#include "windraw/visible_region.h"
#include "windraw/window_surface.h"

#include <cstring>
#include <string>

using namespace pm;

namespace {

// The top-level window's surface, made on first use at the window's size.
WindowSurface* surface_of(Window& w) {
    Window* top = wm::top_level_of(w);
    if (!top)
        return nullptr;
    if (!top->surface)
        top->surface = std::make_unique<WindowSurface>(top->size());
    return dynamic_cast<WindowSurface*>(top->surface.get());
}

// The window's font presentation parameter, its own or inherited; empty for none.
std::string font_name_size(HWND hwnd) {
    char buf[128];
    const ULONG n = WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof buf, buf, 0);
    return n > 0 ? std::string(buf, strnlen(buf, n)) : std::string();
}

// A space drawing on w's part of the surface within `clip` (surface coordinates).
HPS make_space(Window& w, Region clip) {
    Drawing* drawing = current_drawing();
    WindowSurface* surface = drawing ? surface_of(w) : nullptr;
    if (!surface)
        return api::fail(PMERR_INVALID_HWND, NULLHANDLE);
    drawing->gpi(); // the GPI is made on first use and must exist before a space is
    const HPS hps = gpi::create_window_ps(surface->surface(), surface_origin(w), std::move(clip),
                                          font_name_size(w.handle));
    if (hps == NULLHANDLE)
        return api::fail(PMERR_INSUFFICIENT_MEMORY, NULLHANDLE);
    surface->adopt(hps);
    return hps;
}

// Ends a space made by make_space; false when no surface made it.
bool end_space(HPS hps) {
    for (HWND h : wm::desktop().children) {
        Window* top = wm::find(h);
        auto* surface = top ? dynamic_cast<WindowSurface*>(top->surface.get()) : nullptr;
        if (surface && surface->release(hps))
            return gpi::destroy_ps(hps);
    }
    return false;
}

} // namespace

HPS WinGetPS(HWND hwnd) {
    Window* w = api::ordinary_window(hwnd);
    return w ? make_space(*w, visible_region(*w)) : NULLHANDLE;
}

BOOL WinReleasePS(HPS hps) {
    if (!api::core())
        return FALSE;
    return end_space(hps) ? TRUE : api::fail(PMERR_INVALID_HPS, FALSE);
}

// Only the cached form is offered: hps must be NULLHANDLE (there is no GpiCreatePS whose
// space could be passed in).
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
    Window* w = api::ordinary_window(hwnd);
    if (!w)
        return NULLHANDLE;
    if (hps != NULLHANDLE)
        return api::fail(PMERR_INVALID_HPS, NULLHANDLE);
    Region update = std::move(w->invalid);
    w->invalid.clear();
    if (prclPaint) {
        const Rect b = update.bounds();
        *prclPaint = {b.x0, b.y0, b.x1, b.y1};
    }
    Region clip = visible_region(*w);
    clip.intersect(window_to_surface(*w, std::move(update)));
    return make_space(*w, std::move(clip));
}

BOOL WinEndPaint(HPS hps) {
    return WinReleasePS(hps);
}
