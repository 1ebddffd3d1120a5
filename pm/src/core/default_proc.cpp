// WinDefWindowProc: what PM does with a message that a window procedure passes on.
#include "core/api.h"
#include "core/paint.h"
#include "core/presparams.h"
#include "core/window_class.h"
#include "core/wm.h"

#include <algorithm>
#include <cstring>

using namespace pm;

namespace {

MRESULT to_owner(Window& w, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* owner = w.owner ? wm::find(w.owner) : nullptr;
    return owner ? wm::send(*owner, msg, mp1, mp2) : nullptr;
}

// The default WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS keep the text in the window record;
// controls that keep their text elsewhere answer these messages themselves.
MRESULT set_params(Window& w, const WNDPARAMS* wp) {
    if (!wp)
        return MRFROMLONG(FALSE);
    if (wp->fsStatus & WPM_TEXT)
        w.text.assign(wp->pszText ? wp->pszText : "", wp->pszText ? wp->cchText : 0);
    return MRFROMLONG(TRUE);
}

// WPM_TEXT: cchText is the buffer's size on entry (room for the terminating zero) and the
// number of characters copied on return. WPM_CCHTEXT: the text's length is returned.
MRESULT query_params(Window& w, WNDPARAMS* wp) {
    if (!wp)
        return MRFROMLONG(FALSE);
    if (wp->fsStatus & WPM_TEXT) {
        if (!wp->pszText || wp->cchText == 0)
            return MRFROMLONG(FALSE);
        const auto n = std::min<std::size_t>(w.text.size(), wp->cchText - 1);
        std::memcpy(wp->pszText, w.text.data(), n);
        wp->pszText[n] = '\0';
        wp->cchText = static_cast<ULONG>(n);
    } else if (wp->fsStatus & WPM_CCHTEXT) {
        wp->cchText = static_cast<ULONG>(w.text.size());
    }
    return MRFROMLONG(TRUE);
}

// WM_WINDOWPOSCHANGED's default: the size and move notifications (mp1 = new SWP, old SWP).
MRESULT pos_changed(Window& w, const SWP* both) {
    if (!both)
        return nullptr;
    const SWP& now = both[0];
    const SWP& before = both[1];
    const HWND hwnd = w.handle;
    if (now.cx != before.cx || now.cy != before.cy)
        wm::send(w, WM_SIZE, MPFROM2SHORT(before.cx, before.cy), MPFROM2SHORT(now.cx, now.cy));
    Window* cur = wm::find(hwnd);
    const bool moved = now.x != before.x || now.y != before.y;
    if (cur && moved && cur->window_class && (cur->window_class->style & CS_MOVENOTIFY))
        wm::send(*cur, WM_MOVE);
    return nullptr;
}

} // namespace

// Messages passed to the owner, as PM's default does, so that a control's unhandled keys,
// help requests and context menus reach the window it works for: WM_CHAR, WM_HELP,
// WM_CONTEXTMENU. Mouse buttons are not passed on: the window under the pointer gets them and
// a FALSE result means nobody acted. The wheel goes to the parent, the window around it.
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = api::window(hwnd);
    if (!w)
        return nullptr;
    wm::DispatchScope scope;
    switch (msg) {
    case WM_CLOSE: wm::post(NULLHANDLE, WM_QUIT); return nullptr;
    case WM_PAINT: w->invalid.clear(); return nullptr;
    case WM_SYSCOMMAND:
        if (static_cast<USHORT>(SHORT1FROMMP(mp1)) == SC_CLOSE)
            wm::post(hwnd, WM_CLOSE);
        return nullptr;
    case WM_PRESPARAMCHANGED: wm::forward_presparam_change(*w, ULONGFROMMP(mp1)); return nullptr;
    case WM_WINDOWPOSCHANGED: return pos_changed(*w, static_cast<const SWP*>(mp1));
    case WM_SETWINDOWPARAMS: return set_params(*w, static_cast<const WNDPARAMS*>(mp1));
    case WM_QUERYWINDOWPARAMS: return query_params(*w, static_cast<WNDPARAMS*>(mp1));
    case WM_CHAR:
    case WM_HELP:
    case WM_CONTEXTMENU: return to_owner(*w, msg, mp1, mp2);
    case WM_MOUSEWHEEL: return w->parent ? wm::send(w->parent, msg, mp1, mp2) : nullptr;
    case WM_MOUSEMOVE:
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
        return MRFROMLONG(TRUE);
    case WM_CONTROLPOINTER: return mp2;
    case WM_HITTEST: return MRFROMLONG(wm::is_input_enabled(*w) ? HT_NORMAL : HT_ERROR);
    default: return nullptr;
    }
}
