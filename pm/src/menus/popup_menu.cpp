// WinPopupMenu: a menu shown at a point of any window, in menu mode until it is done.
#include "core/api.h"
#include "menus/menu_create.h"
#include "menus/menu_mode.h"
#include "menus/menu_paint.h"
#include "menus/menu_placement.h"
#include "pm/pmmenu.h"

using namespace pm;
using namespace pm::menus;

namespace {

// Shows an existing menu window at a given point. The point is mapped to desktop coordinates, the
// menu is put under the desktop with its new owner, and menu mode starts before the window is
// measured, placed and shown.
Point on_desktop(HWND parent, LONG x, LONG y) {
    POINTL p{x, y};
    if (parent != HWND_DESKTOP)
        WinMapWindowPoints(parent, HWND_DESKTOP, &p, 1);
    return {int(p.x), int(p.y)};
}

void show_at(HWND menu, const MenuState& s, Point at, ULONG fs) {
    const Rect r = place_popup(at, measure_menu(menu, s).size, screen_size(), fs);
    WinSetWindowPos(menu, HWND_TOP, r.x0, r.y0, r.width(), r.height(),
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
}

} // namespace

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem,
                  ULONG fs) {
    // All three handles are checked before anything changes, so a call refused here leaves a menu
    // mode that is already running alone.
    if (!api::window(hwndParent) || !api::ordinary_window(hwndOwner))
        return FALSE;
    MenuState* s = menu_state(hwndMenu);
    if (!s)
        return api::fail(PMERR_INVALID_HWND, FALSE);
    end_current_menu_mode();
    const Point at = on_desktop(hwndParent, x, y);
    const HWND desktop = WinQueryDesktopWindow(NULLHANDLE, 0);
    // QW_PARENT yields a real window handle, not the HWND_DESKTOP constant, so the comparison
    // needs the handle from WinQueryDesktopWindow.
    if (WinQueryWindow(hwndMenu, QW_PARENT) != desktop)
        WinSetParent(hwndMenu, HWND_DESKTOP, FALSE);
    WinSetOwner(hwndMenu, hwndOwner);
    mark_as_menu(hwndMenu);
    ModeRequest request;
    request.root = hwndMenu;
    request.owner = hwndOwner;
    request.popup = true;
    request.buttons = fs & (PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_MOUSEBUTTON3);
    request.keyboard = (fs & PU_KEYBOARD) != 0;
    request.button_down = (fs & PU_MOUSEBUTTON1DOWN) != 0;
    const HWND tracker = start_menu_mode(request);
    if (!tracker)
        return FALSE;
    // Showing waits for menu mode, so a failed start does not put up a menu that has no tracker.
    show_at(hwndMenu, *s, at, fs);
    if (idItem && (fs & PU_SELECTITEM))
        WinSendMsg(hwndMenu, MM_SELECTITEM, MPFROM2SHORT(SHORT(idItem), FALSE), nullptr);
    return TRUE;
}
