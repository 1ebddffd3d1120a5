// The menu-mode window: an invisible child of the owner's top-level window that holds the
// focus and the pointer while menus are open and hands their input to menu mode.
#include "menus/menu_mode.h"

#include "pm/pmmenu.h"

namespace pm::menus {

namespace {

Point desktop_point(HWND tracker, MPARAM mp1) {
    POINTL p{SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
    WinMapWindowPoints(tracker, HWND_DESKTOP, &p, 1);
    return {int(p.x), int(p.y)};
}

// WM_BUTTONnDOWN / UP / DBLCLK as the button number (1-3) and whether it went down; 0 for
// other messages.
struct ButtonMessage {
    int button = 0;
    bool down = false;
};
ButtonMessage button_message(ULONG msg) {
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return {1, true};
    case WM_BUTTON2DOWN:
    case WM_BUTTON2DBLCLK: return {2, true};
    case WM_BUTTON3DOWN:
    case WM_BUTTON3DBLCLK: return {3, true};
    case WM_BUTTON1UP: return {1, false};
    case WM_BUTTON2UP: return {2, false};
    case WM_BUTTON3UP: return {3, false};
    default: return {};
    }
}

MRESULT tracker_on_button(HWND hwnd, MenuMode& m, ButtonMessage b, MPARAM mp1) {
    if (b.down)
        mode_on_press(hwnd, m, b.button, desktop_point(hwnd, mp1));
    else
        mode_on_release(hwnd, m, b.button, desktop_point(hwnd, mp1));
    return MRFROMLONG(TRUE);
}

MRESULT tracker_on_char(HWND hwnd, MenuMode& m, MPARAM mp1, MPARAM mp2) {
    mode_on_key(hwnd, m, CHARMSG_FS(mp1), CHARMSG_CHR(mp2), CHARMSG_VKEY(mp2));
    return MRFROMLONG(TRUE);
}

// Someone else took the focus (another window was activated): the menus close where they
// are, and the focus stays where it went.
MRESULT tracker_on_focus(HWND hwnd, MPARAM mp2) {
    if (!SHORT1FROMMP(mp2))
        end_menu_mode(hwnd, Focus::Leave);
    return nullptr;
}

} // namespace

MRESULT EXPENTRY tracker_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MenuMode* m = control_state_as<MenuMode>(hwnd);
    if (!m)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (const ButtonMessage b = button_message(msg); b.button)
        return tracker_on_button(hwnd, *m, b, mp1);
    switch (msg) {
    case WM_CHAR: return tracker_on_char(hwnd, *m, mp1, mp2);
    case WM_MOUSEMOVE: mode_on_move(hwnd, *m, desktop_point(hwnd, mp1)); return MRFROMLONG(TRUE);
    case WM_SETFOCUS: return tracker_on_focus(hwnd, mp2);
    case MM_ENDMENUMODE: end_menu_mode(hwnd, Focus::Restore); return MRFROMLONG(TRUE);
    // Clicks and context-menu requests made inside menu mode mean nothing to the owner.
    case WM_BUTTON1CLICK:
    case WM_BUTTON2CLICK:
    case WM_BUTTON3CLICK:
    case WM_CONTEXTMENU: return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::menus
