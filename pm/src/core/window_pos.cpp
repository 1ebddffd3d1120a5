// Position, size, z-order, visibility and the minimized/maximized state of windows.
#include "core/api.h"
#include "core/focus.h"
#include "core/input_state.h"
#include "core/paint.h"
#include "core/position.h"
#include "core/tree_ops.h"
#include "core/window_class.h"
#include "core/wm.h"

#include <algorithm>

using namespace pm;

namespace {

// Changes a window's rectangle, z-order, visibility and minimized or maximized state, and answers
// queries about them. WinSetWindowPos, WinSetMultWindowPos, WinShowWindow and show_window all end
// in set_window_pos, which lets the window's procedure edit the request, commits it to the record,
// then invalidates, tells the host, sends the notifications and activates last. Messages sent on
// the way can destroy the window, so the steps after a send first check that it still exists.
// WinSetParent takes its own path: it moves the window between child lists and adjusts its
// top-level registration.
constexpr ULONG kStateFlags = SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE;

// The insert-behind field is only a placeholder here; WinQueryWindowPos replaces it with the
// sibling above when there is one.
SWP swp_of(const Window& w, ULONG fl) {
    return {.fl = fl,
            .cy = w.rect.height(),
            .cx = w.rect.width(),
            .y = w.rect.y0,
            .x = w.rect.x0,
            .hwndInsertBehind = HWND_TOP,
            .hwnd = w.handle};
}

// Turns SWP_MINIMIZE / MAXIMIZE / RESTORE into the style bits and the rectangle they mean,
// and lets the window (a frame) adjust that through WM_MINMAXFRAME.
void apply_state_change(Window& w, SWP& swp) {
    const bool in_normal_state = !(w.style & (WS_MINIMIZED | WS_MAXIMIZED));
    if (swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) {
        // Saved only when leaving the normal state, so going from maximized to minimized keeps the
        // original place. A window at 10,10 sized 100 by 80 that is maximized, then minimized,
        // then restored returns to 10,10 and 100 by 80.
        if (in_normal_state)
            w.restore_rect = w.rect;
        // Both bits are cleared before one is set, so the two states never combine here; a request
        // carrying both flags maximizes.
        w.style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
        if (swp.fl & SWP_MAXIMIZE) {
            w.style |= WS_MAXIMIZED;
            // A top-level window leaves the desktop's panels alone.
            const Window* parent = wm::find(w.parent);
            const Size size = parent ? parent->size() : Size{};
            const Rect area = wm::is_top_level(w) ? wm::sys().host().work_area()
                                                  : Rect{0, 0, size.width, size.height};
            swp.x = area.x0;
            swp.y = area.y0;
            swp.cx = area.width();
            swp.cy = area.height();
            // Added so that set_window_pos applies the computed rectangle even when the caller
            // passed SWP_MAXIMIZE alone. Minimizing adds neither flag and by itself leaves the
            // rectangle as it was.
            swp.fl |= SWP_MOVE | SWP_SIZE;
        } else {
            w.style |= WS_MINIMIZED;
        }
    } else if (!in_normal_state) { // SWP_RESTORE
        w.style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
        swp.x = w.restore_rect.x0;
        swp.y = w.restore_rect.y0;
        swp.cx = w.restore_rect.width();
        swp.cy = w.restore_rect.height();
        swp.fl |= SWP_MOVE | SWP_SIZE;
    }
    // Sent with the new style bits already in place and with swp by address, so the edits of the
    // procedure carry on into set_window_pos. The window may be destroyed when this returns; the
    // caller checks.
    wm::send(w, WM_MINMAXFRAME, &swp);
}

// Runs after the record holds its new rectangle and style. old_rect and was_showing must therefore
// be captured beforehand, with old_rect in the parent's coordinates.
void invalidate_after_change(Window& w, const Rect& old_rect, bool was_showing) {
    Window* parent = wm::find(w.parent);
    const bool moved = old_rect.x0 != w.rect.x0 || old_rect.y0 != w.rect.y0;
    const bool sized = old_rect.width() != w.rect.width() || old_rect.height() != w.rect.height();
    const bool showing = wm::is_showing(w);
    // Top-level windows have surfaces of their own: the host composes them, nothing under
    // them needs drawing again.
    if (parent && !wm::is_desktop(*parent) && was_showing && (moved || sized || !showing))
        wm::expose_in_parent(*parent, old_rect);
    if (!showing)
        return;
    const bool size_redraw = w.window_class && (w.window_class->style & CS_SIZEREDRAW);
    const bool child_moved = moved && !wm::is_top_level(w);
    // A full redraw is for a window that just appeared, a child that moved, or a class with
    // CS_SIZEREDRAW. A top-level window that only moved needs none.
    if (!was_showing || child_moved || (sized && size_redraw)) {
        wm::invalidate_all(w, wm::Descendants::Include);
    } else if (sized) {
        // Only the newly gained area is invalidated. Growing from 100 by 50 to 120 by 50 leaves
        // the strip from x 100 to 120; shrinking leaves an empty region.
        Region grown(Rect::from_size(0, 0, w.rect.width(), w.rect.height()));
        grown.subtract(Rect::from_size(0, 0, old_rect.width(), old_rect.height()));
        wm::invalidate(w, grown, wm::Descendants::Include);
    }
}

constexpr ULONG kStateStyles = WS_MINIMIZED | WS_MAXIMIZED;

DesktopState state_of(ULONG style) {
    if (style & WS_MINIMIZED)
        return DesktopState::Minimized;
    return (style & WS_MAXIMIZED) ? DesktopState::Maximized : DesktopState::Normal;
}

// old_style must date from before apply_state_change, which edits the style bits, or the state
// comparison would see no difference.
void tell_host(Window& w, const Rect& old_rect, ULONG old_style, bool was_visible, bool restacked) {
    if (!wm::is_top_level(w))
        return;
    Host& host = wm::sys().host();
    // The state first: a window manager gives a restored window its place only after that.
    if ((old_style & kStateStyles) != (w.style & kStateStyles))
        host.window_state(w.handle, state_of(w.style));
    if (old_rect != w.rect) {
        host.window_moved(w.handle, wm::desktop_rect(w));
        // A move alone keeps the surface; it is resized only when the width or height differs, and
        // may not exist yet.
        if (w.surface && Size{old_rect.width(), old_rect.height()} != w.size())
            w.surface->resize(w.size());
    }
    if (was_visible != w.visible_flag())
        host.window_shown(w.handle, w.visible_flag() ? Visibility::Shown : Visibility::Hidden);
    if (restacked)
        wm::tell_host_order();
}

// The next showing top-level window below `after`, for activation when `after` goes.
HWND next_top_level(HWND after) {
    // Children are listed topmost first, so the first match is the highest candidate. A window in
    // the middle of being destroyed is passed over.
    for (HWND h : wm::desktop().children)
        if (Window* t = wm::find(h);
            t && h != after && t->visible_flag() && t->life == Lifecycle::Alive)
            return h;
    return NULLHANDLE;
}

} // namespace

namespace pm::wm {

// Negative sizes become 0, giving an empty rectangle. For example, x 40000 with cx -5 becomes x
// 32767 with width 0.
Rect clamped_window_rect(LONG x, LONG y, LONG cx, LONG cy) {
    constexpr LONG kMinCoordinate = -32768, kMaxCoordinate = 32767;
    return Rect::from_size(std::clamp(x, kMinCoordinate, kMaxCoordinate),
                           std::clamp(y, kMinCoordinate, kMaxCoordinate),
                           std::clamp<LONG>(cx, 0, kMaxExtent),
                           std::clamp<LONG>(cy, 0, kMaxExtent));
}

// swp is a copy, so edits by message handlers reach the later steps but not the caller's
// structure. If the window is destroyed on the way, the call stops early and still reports
// success.
Status set_window_pos(Window& target, SWP swp) {
    if (is_desktop(target) || is_object(target))
        return Error{PMERR_INVALID_HWND};
    // The record stays readable until the scope ends, also when a procedure destroys the
    // window on the way: `w->life` then says so, with no need to look the handle up again.
    DispatchScope keep_record;
    const HWND hwnd = target.handle;
    Window* const w = &target;
    const auto gone = [w] { return w->life == Lifecycle::Retired; };
    const ULONG old_style = w->style;
    if (swp.fl & kStateFlags) {
        apply_state_change(*w, swp);
        if (gone())
            return {};
    }
    if ((swp.fl & (SWP_SIZE | SWP_MOVE)) && !(swp.fl & SWP_NOADJUST)) {
        send(*w, WM_ADJUSTWINDOWPOS, &swp);
        if (gone())
            return {};
    }
    // Checked after WM_ADJUSTWINDOWPOS because its handler may have rewritten hwndInsertBehind,
    // and before the rectangle or the z-order is touched.
    if ((swp.fl & SWP_ZORDER) && swp.hwndInsertBehind != HWND_TOP &&
        swp.hwndInsertBehind != HWND_BOTTOM) {
        const Window* behind = find(swp.hwndInsertBehind);
        if (!behind || behind->parent != w->parent || behind == w)
            return Error{PMERR_INVALID_HWND};
    }

    const SWP old = swp_of(*w, 0);
    const Rect old_rect = w->rect;
    const bool was_visible = w->visible_flag();
    const bool was_showing = is_showing(*w);
    Rect r = w->rect;
    // Each flag changes its own half and keeps the other. With a rectangle at 10,10 sized 100 by
    // 80, SWP_MOVE to 30,40 gives 30,40 and still 100 by 80; SWP_SIZE then works from the moved
    // origin.
    if (swp.fl & SWP_MOVE)
        r = clamped_window_rect(swp.x, swp.y, r.width(), r.height());
    if (swp.fl & SWP_SIZE)
        r = clamped_window_rect(r.x0, r.y0, swp.cx, swp.cy);
    w->rect = r;
    const bool restacked = (swp.fl & SWP_ZORDER) && restack(*w, swp.hwndInsertBehind);
    if ((swp.fl & SWP_HIDE) && was_visible) {
        // Done while the window is still marked visible. It can end in the window's destruction,
        // hence the check before the style is changed.
        input_leaves(*w);
        if (gone())
            return {};
        w->style &= ~WS_VISIBLE;
    } else if ((swp.fl & SWP_SHOW) && !was_visible) {
        w->style |= WS_VISIBLE;
    }
    // The record is complete by now, so the invalidation, the host and the message handlers below
    // all see the new state.
    invalidate_after_change(*w, old_rect, was_showing);
    tell_host(*w, old_rect, old_style, was_visible, restacked);

    if (was_visible != w->visible_flag()) {
        send(*w, WM_SHOW, MPFROMLONG(w->visible_flag() ? TRUE : FALSE));
        if (gone())
            return {};
    }
    // A state flag alone is enough to send the message, even when the rectangle did not change.
    if (old_rect != w->rect || restacked || was_visible != w->visible_flag() ||
        (swp.fl & kStateFlags)) {
        // The new position comes first and the old one second. The activation flags are left out
        // because activation has not happened yet.
        SWP both[2] = {swp_of(*w, swp.fl & ~(SWP_ACTIVATE | SWP_DEACTIVATE)), old};
        send(*w, WM_WINDOWPOSCHANGED, both, nullptr);
        if (gone())
            return {};
    }
    if (swp.fl & SWP_ACTIVATE) {
        // Activation goes to the top-level window containing this one, and is skipped while that
        // window is hidden.
        if (Window* top = top_level_of(*w); top && top->visible_flag())
            set_active(top->handle);
    } else if ((swp.fl & SWP_DEACTIVATE) && sys().input().active == hwnd) {
        set_active(next_top_level(hwnd));
    }
    return {};
}

void show_window(Window& w, Visibility visibility) {
    static_cast<void>(
        set_window_pos(w, {.fl = visibility == Visibility::Shown ? SWP_SHOW : SWP_HIDE}));
}

} // namespace pm::wm

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    const SWP swp{.fl = fl,
                  .cy = cy,
                  .cx = cx,
                  .y = y,
                  .x = x,
                  .hwndInsertBehind = hwndInsertBehind,
                  .hwnd = hwnd};
    wm::DispatchScope scope;
    return api::to_bool(wm::set_window_pos(*w, swp));
}

// A failing entry does not stop the rest or undo earlier ones; the result is FALSE if one failed.
// Handles are looked up entry by entry, and an empty list succeeds even with a null pointer.
BOOL WinSetMultWindowPos(HAB, const SWP* pswp, ULONG cswp) {
    if (!api::core())
        return FALSE;
    if (cswp > 0 && !pswp)
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    BOOL all = TRUE;
    for (ULONG i = 0; i < cswp; ++i) {
        const SWP& s = pswp[i];
        if (!WinSetWindowPos(s.hwnd, s.hwndInsertBehind, s.x, s.y, s.cx, s.cy, s.fl))
            all = FALSE;
    }
    return all;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    if (!pswp)
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    ULONG fl = 0;
    if (w->style & WS_MINIMIZED)
        fl |= SWP_MINIMIZE;
    if (w->style & WS_MAXIMIZED)
        fl |= SWP_MAXIMIZE;
    fl |= w->visible_flag() ? SWP_SHOW : SWP_HIDE;
    *pswp = swp_of(*w, fl);
    // Without a sibling above, the HWND_TOP from swp_of stands.
    if (HWND above = WinQueryWindow(hwnd, QW_PREV))
        pswp->hwndInsertBehind = above;
    return TRUE;
}

// The result is in the window's own coordinates: a window at 30,40 sized 200 by 100 yields
// 0,0,200,100.
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    if (!prcl)
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    *prcl = {0, 0, w->rect.width(), w->rect.height()};
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
    // The zeros and NULLHANDLE are ignored, since no move, size or z-order flag is passed.
    return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

BOOL WinIsWindowVisible(HWND hwnd) {
    Window* w = api::window(hwnd);
    return w && wm::is_showing(*w) ? TRUE : FALSE;
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw) {
    Window* w = api::ordinary_window(hwnd);
    Window* parent = w ? api::window(hwndNewParent) : nullptr;
    if (!parent)
        return FALSE;
    // Linking a window below itself would turn the tree into a cycle.
    if (wm::is_self_or_descendant(*parent, w->handle))
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    if (parent->handle == w->parent)
        return TRUE;
    wm::DispatchScope scope;
    // Remembered now because the answer depends on the parent, which is about to change.
    const bool was_top = wm::is_top_level(*w);
    // Must come before unlinking, while the rectangle still refers to the old parent.
    if (Window* old = wm::find(w->parent);
        old && fRedraw && wm::is_showing(*w) && !wm::is_desktop(*old))
        wm::expose_in_parent(*old, w->rect);
    // This may destroy the window, so the handle is looked up again; a window gone by then counts
    // as success.
    wm::input_leaves(*w);
    if (!(w = wm::find(hwnd)))
        return TRUE;
    wm::unlink(*w);
    if (was_top)
        wm::unregister_top_level(*w);
    // The rectangle's numbers are not converted here, so the same offsets now count from the new
    // parent's origin.
    wm::link(*w, *parent, HWND_TOP);
    if (wm::is_top_level(*w))
        wm::register_top_level(*w);
    if (wm::is_showing(*w))
        wm::invalidate_all(*w, wm::Descendants::Include);
    return TRUE;
}

LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue) {
    if (!api::is_desktop_arg(hwndDesktop))
        return 0;
    // The screen size is the desktop window's size, which System's constructor took from the host;
    // the other values are fixed.
    const Size screen = wm::desktop().size();
    switch (iSysValue) {
    case SV_CXSCREEN: return screen.width;
    case SV_CYSCREEN: return screen.height;
    case SV_DBLCLKTIME: return 500;
    case SV_CXDBLCLK:
    case SV_CYDBLCLK: return 4;
    case SV_CXBORDER:
    case SV_CYBORDER: return 1;
    case SV_CXSIZEBORDER:
    case SV_CYSIZEBORDER: return 4;
    case SV_CYTITLEBAR: return 22;
    case SV_CXVSCROLL:
    case SV_CYHSCROLL: return 16;
    case SV_CYMENU: return 20;
    case SV_CXMINMAXBUTTON:
    case SV_CYMINMAXBUTTON: return 20;
    default: return api::fail(PMERR_INVALID_PARAMETER, 0);
    }
}
