// Focus, activation, mouse capture and the pointer: the window manager's part and the API.
#include "core/focus.h"

#include "core/api.h"
#include "core/handle.h"
#include "core/input_state.h"
#include "core/tree_ops.h"
#include "core/wm.h"
#include "host/host.h"

#include <vector>

using namespace pm;

namespace pm::wm {

namespace {

// Keeps the focus, active and capture windows as handles in the shared InputState and tells
// windows when focus or activation changes. set_active chooses a focus window and hands over to
// set_focus, which activates that window's top-level window through change_active. A send runs a
// window procedure that may change this state again or destroy windows, so new state is written
// before the send and checked after it. input_leaves moves all three off a window that is going.
// The API functions check their arguments, then call these or read and write the state directly.
InputState& input() {
    return sys().input();
}

// WM_ACTIVATE goes to the top-level window itself; a frame passes it on to its client.
void send_activate(HWND top, BOOL active) {
    send(top, WM_ACTIVATE, MPFROMLONG(active), MPFROMHWND(top));
}

// Whether `w` belongs to the top-level window `top` through its owners: owned by it, by one of
// its descendants, or by a window that is itself owned so.
bool owned_by(Window& w, HWND top) {
    Window* at = &w;
    // Owner chains are short; the bound keeps a cycle of owners from looping.
    for (int step = 0; step < 32; ++step) {
        // An owner may be a child window, so each step climbs to its top-level window. For a
        // dialog owned by a button in frame F, the first step finds the button, then F. The search
        // fails when an owner is missing or the chain comes back to `w`.
        Window* owner = at->owner ? find(at->owner) : nullptr;
        at = owner ? top_level_of(*owner) : nullptr;
        if (!at || at == &w)
            return false;
        if (at->handle == top)
            return true;
    }
    return false;
}

// PM keeps a window above the window that owns it: the owned windows come up with their owner,
// in the order they had among themselves.
void raise_owned(HWND top) {
    // A copy, because restack changes the list being walked. Going from the bottom up keeps the
    // order: with A above B above their owner P, B is raised first and A after it, giving A, B, P
    // again.
    const std::vector<HWND> bottom_up(desktop().children.rbegin(), desktop().children.rend());
    for (HWND h : bottom_up)
        if (Window* w = find(h); w && h != top && owned_by(*w, top))
            restack(*w, HWND_TOP);
}

void change_active(HWND new_active) {
    InputState& in = input();
    const HWND old_active = in.active;
    if (old_active == new_active)
        return;
    // Stored before the sends, so that a window procedure asking for the active window gets the
    // new one, and one that activates another window starts from the right state.
    in.active = new_active;
    if (old_active)
        send_activate(old_active, FALSE);
    // The handler of WM_ACTIVATE(FALSE) may have activated another window or destroyed this one.
    // In the first case the nested call has done the raising and sending, and repeating it here
    // would bring up the wrong window.
    if (new_active && in.active == new_active) {
        if (Window* top = find(new_active)) {
            restack(*top, HWND_TOP);
            raise_owned(new_active);
            send_activate(new_active, TRUE);
        }
    }
    tell_host_order();
}

} // namespace

void set_focus(HWND hwnd) {
    InputState& in = input();
    Window* target = hwnd ? find(hwnd) : nullptr;
    Window* top = target ? top_level_of(*target) : nullptr;
    const HWND old_focus = in.focus;
    // Having the focus is not enough to stop here: if another top-level window is active, the call
    // goes on to activate this one, but sends no WM_SETFOCUS.
    if (old_focus == hwnd && (!top || in.active == top->handle))
        return;
    if (old_focus != hwnd) {
        in.focus = hwnd;
        if (old_focus)
            send(old_focus, WM_SETFOCUS, MPFROMHWND(hwnd), MPFROMLONG(FALSE));
    }
    if (in.focus != hwnd)
        return; // the old focus window moved the focus elsewhere meanwhile
    // `top` was looked up before the send. It is still readable only while a dispatch is running,
    // since records of destroyed windows are freed when the depth drops to zero.
    change_active(top ? top->handle : NULLHANDLE);
    if (top)
        top->last_focus = hwnd;
    // Activation may have moved the focus again; only a window that still has it, and did not have
    // it before, is told that it gained it.
    if (in.focus == hwnd && hwnd && old_focus != hwnd)
        send(hwnd, WM_SETFOCUS, MPFROMHWND(old_focus), MPFROMLONG(TRUE));
}

void set_active(HWND top_level) {
    Window* top = top_level ? find(top_level) : nullptr;
    if (!top) {
        set_focus(NULLHANDLE);
        return;
    }
    InputState& in = input();
    Window* focus = in.focus ? find(in.focus) : nullptr;
    // The focus is already inside this window, so it stays where it is and only the activation
    // changes.
    if (focus && top_level_of(*focus) == top) {
        change_active(top_level);
        return;
    }
    Window* remembered = top->last_focus ? find(top->last_focus) : nullptr;
    // The remembered window may since have been destroyed or given another parent; then the
    // top-level window takes the focus itself.
    const bool usable = remembered && remembered->life == Lifecycle::Alive &&
                        is_self_or_descendant(*remembered, top_level);
    set_focus(usable ? remembered->handle : top_level);
}

void input_leaves(Window& w) {
    InputState& in = input();
    const HWND hwnd = w.handle;
    // Capture is dropped without a message, also when its handle no longer names a window.
    if (in.capture)
        if (Window* c = find(in.capture); !c || is_self_or_descendant(*c, hwnd))
            in.capture = NULLHANDLE;
    Window* focus = in.focus ? find(in.focus) : nullptr;
    if (focus && is_self_or_descendant(*focus, hwnd)) {
        Window* parent = find(w.parent);
        // The desktop and the object window cannot hold the focus, and a parent that is itself
        // being destroyed must not receive it. In these cases another top-level window is
        // activated instead.
        const bool parent_takes_it = parent && !is_desktop(*parent) && !is_object(*parent) &&
                                     parent->life == Lifecycle::Alive;
        if (parent_takes_it) {
            set_focus(parent->handle);
        } else {
            HWND next = NULLHANDLE;
            // The list runs from the top down, so this finds the uppermost visible window other
            // than `w`. If there is none, set_active(NULLHANDLE) clears both focus and activation.
            for (HWND h : desktop().children)
                if (Window* t = find(h);
                    t && h != hwnd && t->visible_flag() && t->life == Lifecycle::Alive) {
                    next = h;
                    break;
                }
            set_active(next);
        }
    } else if (in.active == hwnd) {
        change_active(NULLHANDLE);
    }
}

} // namespace pm::wm

namespace {

// System pointers are handles of their own kind; the index is the SPTR_ value.
PointerShape shape_of(LONG sptr) {
    switch (sptr) {
    case SPTR_TEXT: return PointerShape::Text;
    case SPTR_WAIT: return PointerShape::Wait;
    case SPTR_MOVE:
    case SPTR_SIZE: return PointerShape::Move;
    case SPTR_SIZENWSE: return PointerShape::SizeNWSE;
    case SPTR_SIZENESW: return PointerShape::SizeNESW;
    case SPTR_SIZEWE: return PointerShape::SizeWE;
    case SPTR_SIZENS: return PointerShape::SizeNS;
    case SPTR_ILLEGAL: return PointerShape::Illegal;
    default: return PointerShape::Arrow;
    }
}

bool is_system_pointer_id(LONG sptr) {
    return (sptr >= SPTR_ARROW && sptr <= SPTR_SIZENS) || sptr == SPTR_ILLEGAL;
}

} // namespace

BOOL WinSetFocus(HWND hwndDesktop, HWND hwndFocus) {
    if (!api::is_desktop_arg(hwndDesktop))
        return FALSE;
    wm::DispatchScope scope;
    Window* target = nullptr;
    // NULLHANDLE and HWND_DESKTOP both mean that no window gets the focus; they skip the lookup,
    // which would otherwise decide whether the call fails.
    if (hwndFocus != NULLHANDLE && hwndFocus != HWND_DESKTOP && !(target = api::window(hwndFocus)))
        return FALSE;
    if (target && (wm::is_desktop(*target) || wm::is_object(*target)))
        target = nullptr;
    wm::set_focus(target ? target->handle : NULLHANDLE);
    return TRUE;
}

HWND WinQueryFocus(HWND hwndDesktop) {
    return api::is_desktop_arg(hwndDesktop) ? wm::sys().input().focus : NULLHANDLE;
}

BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd) {
    if (!api::is_desktop_arg(hwndDesktop))
        return FALSE;
    Window* w = api::ordinary_window(hwnd);
    if (!w)
        return FALSE;
    Window* top = wm::top_level_of(*w);
    if (!top)
        return api::fail(PMERR_INVALID_HWND, FALSE);
    wm::DispatchScope scope;
    wm::set_active(top->handle);
    return TRUE;
}

HWND WinQueryActiveWindow(HWND hwndDesktop) {
    return api::is_desktop_arg(hwndDesktop) ? wm::sys().input().active : NULLHANDLE;
}

BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd) {
    if (!api::is_desktop_arg(hwndDesktop))
        return FALSE;
    if (hwnd == NULLHANDLE) {
        wm::sys().input().capture = NULLHANDLE;
        return TRUE;
    }
    Window* w = api::ordinary_window(hwnd);
    if (!w)
        return FALSE;
    wm::sys().input().capture = w->handle;
    return TRUE;
}

HWND WinQueryCapture(HWND hwndDesktop) {
    return api::is_desktop_arg(hwndDesktop) ? wm::sys().input().capture : NULLHANDLE;
}

BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl) {
    if (!api::is_desktop_arg(hwndDesktop))
        return FALSE;
    if (!pptl)
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    const Point p = wm::sys().input().pointer;
    *pptl = {p.x, p.y};
    return TRUE;
}

BOOL WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y) {
    if (!api::is_desktop_arg(hwndDesktop))
        return FALSE;
    wm::sys().input().pointer = {x, y};
    return TRUE;
}

HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL) {
    if (!api::is_desktop_arg(hwndDesktop))
        return NULLHANDLE;
    if (!is_system_pointer_id(iptr))
        return api::fail(PMERR_INVALID_PARAMETER, NULLHANDLE);
    // The pointer's number is the slot index and the generation is 0, so number 3 gives
    // 0xB0000003. WinSetPointer takes the handle apart again and refuses any other kind or
    // generation.
    return make_handle(HandleKind::Pointer, 0, static_cast<std::uint32_t>(iptr));
}

BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew) {
    if (!api::is_desktop_arg(hwndDesktop))
        return FALSE;
    const HandleParts parts = split_handle(hptrNew);
    const LONG sptr = static_cast<LONG>(parts.index);
    if (hptrNew != NULLHANDLE &&
        (parts.kind != HandleKind::Pointer || parts.generation != 0 || !is_system_pointer_id(sptr)))
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    InputState& in = wm::sys().input();
    // The default WM_MOUSEMOVE handling sets the pointer on each move, so the host is called only
    // when the handle differs from the last one.
    if (in.pointer_shape != hptrNew) {
        in.pointer_shape = hptrNew;
        wm::sys().host().set_pointer(hptrNew ? shape_of(sptr) : PointerShape::Arrow);
    }
    return TRUE;
}

HPOINTER WinQueryPointer(HWND hwndDesktop) {
    return api::is_desktop_arg(hwndDesktop) ? wm::sys().input().pointer_shape : NULLHANDLE;
}
