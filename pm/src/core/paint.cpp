// Invalid regions, the WM_PAINT that the loop makes for them, and presenting surfaces.
#include "core/paint.h"

#include "core/api.h"
#include "core/window_table.h"
#include "core/wm.h"
#include "host/host.h"

using namespace pm;

namespace pm::wm {

namespace {

// Records for each window which area has to be drawn again, and makes WM_PAINT from that record
// instead of queuing it. Invalidating and validating share one walk down the window tree, which
// adds the area to each region or subtracts it. The message loop asks for a window to paint when
// no posted message or input is left, and once nothing at all is ready it has the damaged parts of
// the surfaces presented to the host. Asking does not empty a region, so a window is offered
// WM_PAINT again until its area is validated.
Rect bounds_of(const Window& w) {
    return Rect::from_size(0, 0, w.rect.width(), w.rect.height());
}

bool include_children(const Window& w, Descendants d) {
    return d == Descendants::Include ||
           (d == Descendants::ByClipStyle && !(w.style & WS_CLIPCHILDREN));
}

// Calls change(window, area in that window's coordinates) on w and, as `d` says, on the
// descendants under the area.
template <class Change>
void apply_down(Window& w, Region area, Descendants d, Change change) {
    // Clipping comes first, so no region grows beyond its window, and an area wholly outside ends
    // the walk here.
    area.intersect(bounds_of(w));
    if (area.empty())
        return;
    change(w, area);
    if (!include_children(w, d))
        return;
    for (HWND h : w.children) {
        Window* c = find(h);
        if (!c || !c->visible_flag())
            continue;
        Region part = area.intersected(c->rect);
        // Child rectangles are in the parent's coordinates. With a child at 30,30 to 100,100, the
        // area 10,10 to 50,50 leaves 30,30 to 50,50, which becomes 0,0 to 20,20.
        part.translate(-c->rect.x0, -c->rect.y0);
        // Include from here down: the caller's choice and WS_CLIPCHILDREN count only for the
        // window where the walk began.
        apply_down(*c, std::move(part), Descendants::Include, change);
    }
}

bool matches(const Window& w, const MessageFilter& filter) {
    return filter.window == NULLHANDLE || is_self_or_descendant(w, filter.window);
}

} // namespace

void invalidate(Window& w, const Region& area, Descendants d) {
    apply_down(w, area, d, [](Window& t, const Region& a) { t.invalid.unite(a); });
}

void invalidate_all(Window& w, Descendants d) {
    invalidate(w, Region(bounds_of(w)), d);
}

void validate(Window& w, const Region& area, Descendants d) {
    apply_down(w, area, d, [](Window& t, const Region& a) { t.invalid.subtract(a); });
}

void expose_in_parent(Window& parent, const Rect& old_rect) {
    // Not ByClipStyle: siblings that lay under the old rectangle must draw again even when the
    // parent has WS_CLIPCHILDREN.
    invalidate(parent, Region(old_rect), Descendants::Include);
}

HWND window_needing_paint(const MessageFilter& filter) {
    if (!filter.wants_message(WM_PAINT))
        return NULLHANDLE;
    for (HWND h : subtree(desktop())) {
        const Window* w = find(h);
        // A window with no procedure is passed over, since nothing would handle its WM_PAINT and
        // the loop would keep finding it.
        if (w && !w->invalid.empty() && w->proc && is_showing(*w) && matches(*w, filter))
            return h;
    }
    return NULLHANDLE;
}

} // namespace pm::wm

namespace pm {

SurfaceSlot* surface_slot(HWND top_level) {
    Core* s = Core::current();
    Window* w = s ? s->windows().find(top_level) : nullptr;
    return w && wm::is_top_level(*w) ? w->surface.get() : nullptr;
}

bool set_surface_slot(HWND top_level, std::unique_ptr<SurfaceSlot> slot) {
    Core* s = Core::current();
    Window* w = s ? s->windows().find(top_level) : nullptr;
    if (!w || !wm::is_top_level(*w))
        return false;
    // Destroys any earlier slot; an empty pointer takes the surface away.
    w->surface = std::move(slot);
    return true;
}

void present_damage() {
    Core* s = Core::current();
    if (!s)
        return;
    for (HWND h : wm::desktop().children) {
        Window* w = s->windows().find(h);
        if (!w || !w->surface)
            continue;
        const Region damage = w->surface->take_damage();
        if (!damage.empty())
            s->host().present(h, w->surface->pixels(), damage.rects());
    }
}

} // namespace pm

namespace {

Region area_arg(const Window& w, const RECTL* prcl) {
    if (!prcl)
        return Region(Rect::from_size(0, 0, w.rect.width(), w.rect.height()));
    return Region(Rect{prcl->xLeft, prcl->yBottom, prcl->xRight, prcl->yTop});
}

wm::Descendants descendants_arg(BOOL fIncludeChildren) {
    return fIncludeChildren ? wm::Descendants::Include : wm::Descendants::ByClipStyle;
}

} // namespace

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    // Both prcl and fIncludeChildren are ignored for the desktop.
    if (wm::is_desktop(*w)) {
        // The desktop has no drawing of its own: every top-level window draws again.
        for (HWND h : w->children)
            if (Window* top = wm::find(h))
                wm::invalidate_all(*top, wm::Descendants::Include);
        return TRUE;
    }
    wm::invalidate(*w, area_arg(*w, prcl), descendants_arg(fIncludeChildren));
    return TRUE;
}

BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    wm::validate(*w, area_arg(*w, prcl), descendants_arg(fIncludeChildren));
    return TRUE;
}

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    const Rect b = w->invalid.bounds();
    // Written even when nothing is invalid, so callers must go by the return value.
    if (prcl)
        *prcl = {b.x0, b.y0, b.x1, b.y1};
    return w->invalid.empty() ? FALSE : TRUE;
}

BOOL WinUpdateWindow(HWND hwnd) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    wm::DispatchScope scope;
    // Each handle is looked up and tested again just before its send, because an earlier WM_PAINT
    // may have destroyed or validated a window later in the list.
    for (HWND h : wm::subtree(*w))
        if (Window* d = wm::find(h); d && !d->invalid.empty() && wm::is_showing(*d))
            wm::send(*d, WM_PAINT);
    return TRUE;
}
