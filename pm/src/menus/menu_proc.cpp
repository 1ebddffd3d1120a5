// The window procedure of WC_MENU: painting, the MM_ messages, and menu mode started by a
// press on an action bar or by MM_STARTMENUMODE.
#include "menus/menu_messages.h"
#include "menus/menu_mode.h"
#include "menus/menu_paint.h"
#include "menus/menu_procs.h"
#include "pm/pmmenu.h"

#include <memory>

namespace pm::menus {

namespace {

MRESULT menu_on_create(HWND hwnd) {
    set_control_state(hwnd, std::make_unique<MenuState>());
    return MRFROMLONG(FALSE);
}

// Submenus are windows of their own, not children: they go with the menu that holds them.
MRESULT menu_on_destroy(MenuState& s) {
    if (s.tracker)
        end_menu_mode(s.tracker, Focus::Restore);
    for (const MenuItem& item : s.items)
        if (item.submenu)
            WinDestroyWindow(item.submenu);
    return nullptr;
}

// A press on an action bar outside menu mode starts it there.
MRESULT menu_on_press(HWND hwnd, const MenuState& s, MPARAM mp1) {
    if (s.tracker || !is_action_bar(hwnd))
        return MRFROMLONG(TRUE);
    const HWND tracker = start_menu_mode(action_bar_request(hwnd, Entry::Mouse));
    if (MenuMode* m = control_state_as<MenuMode>(tracker)) {
        POINTL p{SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
        mode_on_press(tracker, *m, 1, {int(p.x), int(p.y)});
    }
    return MRFROMLONG(TRUE);
}

// mp1 = (TRUE to open the first title's pull-down, resume): menu mode by keyboard.
MRESULT menu_on_start_mode(HWND hwnd, const MenuState& s, MPARAM mp1) {
    if (s.tracker)
        return MRFROMLONG(TRUE);
    const HWND tracker = start_menu_mode(action_bar_request(hwnd, Entry::Keyboard));
    MenuMode* m = control_state_as<MenuMode>(tracker);
    if (m && SHORT1FROMMP(mp1))
        mode_select_title(tracker, *m, menu_state(hwnd)->selected, Title::Open);
    return MRFROMLONG(m ? TRUE : FALSE);
}

// A new font measures the items afresh.
MRESULT menu_on_presparam_changed(HWND hwnd, MenuState& s, MPARAM mp1, MPARAM mp2) {
    item_changed(s);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return WinDefWindowProc(hwnd, WM_PRESPARAMCHANGED, mp1, mp2);
}

MRESULT menu_on_end_mode(const MenuState& s) {
    if (s.tracker)
        end_menu_mode(s.tracker, Focus::Restore);
    return MRFROMLONG(TRUE);
}

} // namespace

MRESULT EXPENTRY menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE)
        return menu_on_create(hwnd);
    MenuState* s = menu_state(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY: return menu_on_destroy(*s);
    case WM_PAINT: paint_menu(hwnd, *s); return nullptr;
    case WM_PRESPARAMCHANGED: return menu_on_presparam_changed(hwnd, *s, mp1, mp2);
    // A quick second press is as much a press on the bar as the first.
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return menu_on_press(hwnd, *s, mp1);
    case MM_STARTMENUMODE: return menu_on_start_mode(hwnd, *s, mp1);
    case MM_ENDMENUMODE: return menu_on_end_mode(*s);
    case MM_INSERTITEM:
        return menu_insert_item(hwnd, *s, static_cast<const MENUITEM*>(mp1),
                                static_cast<PCSZ>(mp2));
    case MM_DELETEITEM: return menu_delete_item(hwnd, *s, mp1);
    case MM_QUERYITEM: return menu_query_item(hwnd, mp1, static_cast<MENUITEM*>(mp2));
    case MM_QUERYITEMCOUNT: return MRFROMSHORT(SHORT(s->items.size()));
    case MM_SETITEMATTR: return menu_set_item_attr(hwnd, mp1, mp2);
    case MM_QUERYITEMATTR: return menu_query_item_attr(hwnd, mp1, mp2);
    case MM_SETITEMTEXT: return menu_set_item_text(hwnd, mp1, static_cast<PCSZ>(mp2));
    case MM_QUERYITEMTEXT: return menu_query_item_text(hwnd, mp1, static_cast<PSZ>(mp2));
    case MM_QUERYITEMTEXTLENGTH: return menu_query_item_text_length(hwnd, mp1);
    case MM_ITEMPOSITIONFROMID: return menu_item_position_from_id(hwnd, mp1);
    case MM_ITEMIDFROMPOSITION: return menu_item_id_from_position(*s, mp1);
    case MM_ISITEMVALID: return menu_is_item_valid(hwnd, mp1);
    case MM_QUERYITEMRECT: return menu_query_item_rect(hwnd, mp1, static_cast<RECTL*>(mp2));
    case MM_QUERYSELITEMID: return menu_query_sel_item_id(*s, mp1);
    case MM_SELECTITEM: return menu_select_item(hwnd, *s, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::menus
