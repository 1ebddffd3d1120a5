// The window tree at the API: parent, owner, siblings and z-order, ids, points and mapping.
#include "core/api.h"
#include "core/window_table.h"
#include "core/wm.h"
#include "host/host.h"
#include "pm/pmwin.h"

#include <algorithm>

using namespace pm;

namespace {

// Answers questions about the window tree and converts points between windows. The queries resolve
// their handles first, then read the parent, owner and children handles kept in each record, where
// children run topmost first. sibling and child_at do the searching for WinQueryWindow and
// WinWindowFromPoint. WinSetOwner is the one call here that changes a record, and it keeps owner
// chains free of loops.
HWND sibling(const Window& w, int step) {
    const Window* parent = wm::find(w.parent);
    if (!parent)
        return NULLHANDLE;
    const auto& list = parent->children;
    auto it = std::find(list.begin(), list.end(), w.handle);
    const auto pos = static_cast<long>(it - list.begin()) + step;
    // The end test matters for step -1: in a list of 3, a handle not found gives position 3 - 1 =
    // 2, which would pass the range check.
    if (it == list.end() || pos < 0 || pos >= static_cast<long>(list.size()))
        return NULLHANDLE;
    return list[static_cast<std::size_t>(pos)];
}

// The visible window under p (in w's coordinates) among w's children, topmost first.
HWND child_at(const Window& w, Point p, bool all_levels) {
    for (HWND h : w.children) {
        const Window* c = wm::find(h);
        if (!c || !c->visible_flag() || !c->rect.contains(p))
            continue;
        if (!all_levels)
            return h;
        // A child's rectangle is in its parent's coordinates, so the point is shifted by the
        // child's corner: (50, 40) in a child at (30, 10) becomes (20, 30). Once a child is hit,
        // the siblings below it are not tried, even if nothing deeper matches.
        const HWND deeper = child_at(*c, {p.x - c->rect.x0, p.y - c->rect.y0}, true);
        return deeper ? deeper : h;
    }
    return NULLHANDLE;
}

} // namespace

BOOL WinIsWindow(HAB, HWND hwnd) {
    Core* s = api::core();
    return s && s->windows().find(hwnd) ? TRUE : FALSE;
}

HWND WinQueryDesktopWindow(HAB, ULONG) {
    return api::core() ? wm::desktop().handle : NULLHANDLE;
}

HWND WinQueryObjectWindow(HWND hwndDesktop) {
    if (!api::is_desktop_arg(hwndDesktop))
        return NULLHANDLE;
    return api::core()->windows().object().handle;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
    Window* w = api::window(hwnd);
    if (!w)
        return NULLHANDLE;
    switch (cmd) {
    case QW_NEXT: return sibling(*w, +1);
    case QW_PREV: return sibling(*w, -1);
    case QW_TOP: return w->children.empty() ? NULLHANDLE : w->children.front();
    case QW_BOTTOM: return w->children.empty() ? NULLHANDLE : w->children.back();
    case QW_OWNER: return w->owner;
    case QW_PARENT: return w->parent;
    case QW_NEXTTOP:
    case QW_PREVTOP: {
        // Starts from the top-level window that holds w, so a nested control steps between
        // top-level windows. The desktop and the object window have none and give NULLHANDLE.
        Window* top = wm::top_level_of(*w);
        return top ? sibling(*top, cmd == QW_NEXTTOP ? +1 : -1) : NULLHANDLE;
    }
    case QW_FRAMEOWNER: return w->owner;
    default: return api::fail(PMERR_INVALID_PARAMETER, NULLHANDLE);
    }
}

BOOL WinIsChild(HWND hwnd, HWND hwndParent) {
    Window* w = api::window(hwnd);
    Window* p = w ? api::window(hwndParent) : nullptr;
    if (!p)
        return FALSE;
    // A window is not its own child, though is_self_or_descendant accepts it.
    return w != p && wm::is_self_or_descendant(*w, p->handle) ? TRUE : FALSE;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
    Window* p = api::window(hwndParent);
    if (!p)
        return NULLHANDLE;
    // Direct children only; with duplicate ids the topmost one wins.
    for (HWND h : p->children)
        if (Window* c = wm::find(h); c && c->id == id)
            return h;
    return NULLHANDLE;
}

HWND WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren) {
    Window* w = api::window(hwnd);
    if (!w)
        return NULLHANDLE;
    if (!pptl)
        return api::fail(PMERR_INVALID_PARAMETER, NULLHANDLE);
    const Point p{pptl->x, pptl->y};
    // The point is in w's own coordinates, so the area starts at (0, 0); the desktop is tested
    // against its stored rectangle.
    const Rect own =
        wm::is_desktop(*w) ? w->rect : Rect::from_size(0, 0, w->rect.width(), w->rect.height());
    if (!own.contains(p))
        return NULLHANDLE;
    const HWND child = child_at(*w, p, fChildren != FALSE);
    return child ? child : w->handle;
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
    Window* from = api::window(hwndFrom);
    Window* to = from ? api::window(hwndTo) : nullptr;
    if (!to)
        return FALSE;
    if (cwpt < 0 || (cwpt > 0 && !prgptl))
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    const Point a = wm::desktop_origin(*from);
    const Point b = wm::desktop_origin(*to);
    for (LONG i = 0; i < cwpt; ++i) {
        // Goes through desktop coordinates: from an origin of (100, 50) to one of (30, 20), the
        // point (5, 5) becomes (75, 35). The array is changed in place.
        prgptl[i].x += a.x - b.x;
        prgptl[i].y += a.y - b.y;
    }
    return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
    Window* w = api::ordinary_window(hwnd);
    if (!w)
        return FALSE;
    if (hwndNewOwner == NULLHANDLE) {
        w->owner = NULLHANDLE;
        return TRUE;
    }
    Window* owner = api::ordinary_window(hwndNewOwner);
    if (!owner)
        return FALSE;
    // An owner chain is walked for presentation parameters and messages: it must not loop.
    for (Window* cur = owner; cur; cur = cur->owner ? wm::find(cur->owner) : nullptr)
        if (cur == w)
            return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    w->owner = owner->handle;
    return TRUE;
}
