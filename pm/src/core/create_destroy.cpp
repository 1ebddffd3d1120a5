// Classes, WinCreateWindow (WM_CREATE may refuse) and WinDestroyWindow (children first).
#include "core/api.h"
#include "core/focus.h"
#include "core/message_queue.h"
#include "core/paint.h"
#include "core/position.h"
#include "core/presparams.h"
#include "core/timers.h"
#include "core/tree_ops.h"
#include "core/window_class.h"
#include "core/window_table.h"
#include "core/wm.h"

#include <algorithm>
#include <cstring>

using namespace pm;

namespace {

// Class styles that act as the window style bits of the same value.
constexpr ULONG kClassStylesCopied =
    CS_CLIPCHILDREN | CS_CLIPSIBLINGS | CS_PARENTCLIP | CS_SAVEBITS | CS_SYNCPAINT;

// What make_record needs to build a window, gathered so that the call can name each value. It owns
// nothing: the pointers are the caller's and need to last only for that call.
struct CreateArgs {
    Window* parent;
    Window* owner; // nullptr: none
    const WindowClass* window_class;
    PCSZ text;
    ULONG style;
    Rect rect;
    HWND behind;
    ULONG id;
    PVOID ctl_data;
    PVOID pres_params;
    PCSZ class_name;
};

Result<Window*> make_record(const CreateArgs& a) {
    auto rec = std::make_unique<Window>();
    rec->window_class = a.window_class;
    rec->proc = a.window_class->proc;
    // WS_VISIBLE is held back so that the window stays hidden while it handles WM_CREATE and its
    // first WM_SIZE; WinCreateWindow shows it at the end.
    rec->style = (a.style | (a.window_class->style & kClassStylesCopied)) & ~WS_VISIBLE;
    // Only the low 16 bits of the id are kept: 0x10005 becomes 5.
    rec->id = static_cast<USHORT>(a.id);
    rec->text = a.text ? a.text : "";
    rec->rect = a.rect;
    rec->restore_rect = a.rect;
    rec->owner = a.owner ? a.owner->handle : NULLHANDLE;
    // The window words start zeroed, with room for one pointer besides the bytes the class asked
    // for: with 8-byte pointers, a class asking for 4 gets 12.
    rec->words.assign(sizeof(void*) + a.window_class->data_bytes, 0);
    rec->presparams = wm::parse_presparams(a.pres_params);
    // The table takes ownership and `w` only borrows the record. Linking comes after the check, so
    // a failed add leaves the parent's children untouched.
    Window* w = wm::sys().windows().add(std::move(rec));
    if (!w)
        return Error{PMERR_INSUFFICIENT_MEMORY};
    wm::link(*w, *a.parent, a.behind);
    return w;
}

// Everything after WM_DESTROY: the window stops existing for everyone.
void finish_destroy(Window& w) {
    Core& s = wm::sys();
    // Timers and queued messages go while the handle is still valid, so that nothing is left to be
    // delivered to a window that no longer exists.
    s.timers().stop_all_of(w.handle);
    s.queue().drop_for(w.handle);
    // Windows owned by this one outlive it here and merely lose their owner; otherwise they would
    // keep a stale handle.
    for (HWND h : s.windows().handles())
        if (Window* other = s.windows().find(h); other && other->owner == w.handle)
            other->owner = NULLHANDLE;
    // Asked before unlink, which takes the window out of the tree that the answer depends on.
    const bool top = wm::is_top_level(w);
    wm::unlink(w);
    if (top)
        wm::unregister_top_level(w);
    // The handle stops working here, but the record itself stays until the outermost dispatch ends
    // and collects it.
    s.windows().retire(w.handle);
}

// PM's order: the children go first (each with its own children first), then the window
// itself gets WM_DESTROY, then its handle stops being valid.
void destroy_tree(HWND hwnd) {
    Window* w = wm::find(hwnd);
    if (!w)
        return;
    // A copy, because each child that goes unlinks itself from this window's list while the loop
    // runs.
    const std::vector<HWND> children = w->children;
    for (HWND child : children)
        destroy_tree(child);
    // The children's WM_DESTROY handlers are program code and may have changed anything, so the
    // window is looked up again by handle; the same holds after its own WM_DESTROY below.
    if ((w = wm::find(hwnd)) == nullptr)
        return;
    wm::send(*w, WM_DESTROY);
    if ((w = wm::find(hwnd)) != nullptr)
        finish_destroy(*w);
}

} // namespace

namespace pm::wm {

Status destroy_window(Window& w) {
    if (is_desktop(w) || is_object(w))
        return Error{PMERR_INVALID_HWND};
    // A second destroy from inside the first (its own WM_DESTROY, say) has nothing to add.
    if (w.life == Lifecycle::Destroying)
        return {};
    // The whole subtree is marked before any WM_DESTROY is sent. A handler that destroys one of
    // its children then gets a plain success from the check above, and destroy_tree remains the
    // one that takes the child down.
    for (HWND h : subtree(w))
        if (Window* d = find(h))
            d->life = Lifecycle::Destroying;
    // The handle is kept because `w` may no longer be a live window once the input state has let
    // go of it; from here on it is found again by handle.
    const HWND hwnd = w.handle;
    input_leaves(w);
    Window* cur = find(hwnd);
    if (!cur)
        return {};
    // The parent's uncovered area is worked out now, while the window still has its rectangle and
    // its place in the tree. A window directly on the desktop has no parent area to repaint.
    Window* parent = find(cur->parent);
    if (parent && !is_desktop(*parent) && is_showing(*cur))
        expose_in_parent(*parent, cur->rect);
    destroy_tree(hwnd);
    return {};
}

} // namespace pm::wm

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) {
    Core* s = api::core();
    if (!s)
        return FALSE;
    // An empty class name is refused like a missing one, and so is a class without a procedure,
    // since each window copies its class's procedure when it is made.
    if (!pszClassName || !*pszClassName || !pfnWndProc)
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    s->classes().add(pszClassName, pfnWndProc, flStyle, cbWindowData);
    return TRUE;
}

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams) {
    Window* parent = api::window(hwndParent);
    if (!parent)
        return NULLHANDLE;
    Window* owner = nullptr;
    // An owner must be an ordinary window, whereas the parent may also be the desktop or the
    // object window. The lookup has already recorded the error, so a bare NULLHANDLE is enough.
    if (hwndOwner != NULLHANDLE && !(owner = api::ordinary_window(hwndOwner)))
        return NULLHANDLE;
    const WindowClass* cls = pszClass ? wm::sys().classes().find(pszClass) : nullptr;
    if (!cls)
        return api::fail(PMERR_INVALID_CLASS, NULLHANDLE);
    if (hwndInsertBehind == NULLHANDLE)
        hwndInsertBehind = HWND_TOP;

    const Rect rect = wm::clamped_window_rect(x, y, cx, cy);
    Result<Window*> made = make_record({.parent = parent,
                                        .owner = owner,
                                        .window_class = cls,
                                        .text = pszName,
                                        .style = flStyle,
                                        .rect = rect,
                                        .behind = hwndInsertBehind,
                                        .id = id,
                                        .ctl_data = pCtlData,
                                        .pres_params = pPresParams,
                                        .class_name = pszClass});
    if (!made)
        return api::fail(made.error(), NULLHANDLE);
    Window* w = *made;
    const HWND hwnd = w->handle;
    // Registered before WM_CREATE, so the procedure already runs as a known top-level window.
    if (wm::is_top_level(*w))
        wm::register_top_level(*w);

    // The size passed on is the clamped one, but x and y are the caller's own values. flStyle
    // still carries WS_VISIBLE here although the window's record does not.
    CREATESTRUCT cs{.pPresParams = pPresParams,
                    .pCtlData = pCtlData,
                    .id = id,
                    .hwndInsertBehind = hwndInsertBehind,
                    .hwndOwner = hwndOwner,
                    .cy = rect.height(),
                    .cx = rect.width(),
                    .y = y,
                    .x = x,
                    .flStyle = flStyle,
                    .pszText = pszName,
                    .pszClass = pszClass,
                    .hwndParent = parent->handle};
    // Any result other than null refuses the creation; static_proc, for one, returns FALSE to
    // accept.
    const bool refused = wm::send(*w, WM_CREATE, pCtlData, &cs) != nullptr;
    if (refused) {
        // The procedure may have destroyed its window before refusing, hence the lookup. A refused
        // window that still exists gets WM_DESTROY as usual, and the error is set afterwards so
        // that it replaces any recorded on the way.
        if ((w = wm::find(hwnd)))
            static_cast<void>(wm::destroy_window(*w));
        return api::fail(PMERR_CREATION_REFUSED, NULLHANDLE);
    }
    // The procedure can also accept and yet have destroyed the window; the caller sees that as a
    // refusal too.
    if (!(w = wm::find(hwnd)))
        return api::fail(PMERR_CREATION_REFUSED, NULLHANDLE);
    // The window learns its first size after WM_CREATE, as from any later sizing.
    if (!w->rect.empty()) {
        // The old size is given as 0 by 0. An empty window gets no WM_SIZE at all.
        wm::send(*w, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(w->rect.width(), w->rect.height()));
        if (!(w = wm::find(hwnd)))
            return api::fail(PMERR_CREATION_REFUSED, NULLHANDLE);
    }
    // The caller's flag is tested because the record's own bit was cleared. Showing comes last,
    // when the window knows its size.
    if (flStyle & WS_VISIBLE)
        wm::show_window(*w, Visibility::Shown);
    return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    // Records freed here stay readable until this call is over.
    wm::DispatchScope scope;
    // Destroying a window that is already being destroyed also returns TRUE.
    return api::to_bool(wm::destroy_window(*w));
}
