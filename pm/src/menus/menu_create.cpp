// Making menu windows from menu resources (WinLoadMenu) and inserting and deleting items.
#include "menus/menu_create.h"

#include "core/api.h"
#include "core/host_window.h"
#include "pm/pmframe.h"

#include <cstring>

namespace pm::menus {

namespace {

constexpr ULONG kPopupStyle = WS_CLIPSIBLINGS | WS_SAVEBITS;

bool is_frame(HWND hwnd) {
    char name[8] = {};
    WinQueryClassName(hwnd, sizeof name, name);
    return std::strcmp(name, WC_FRAME) == 0;
}

// A pop-up that WinLoadMenu made earlier for the same owner from the same resource goes, and
// so does one whose owner is gone, unless it is in menu mode now (then it goes with the next
// load).
void retire_earlier_popups(HWND owner, HMODULE hmod, ULONG id) {
    std::vector<HWND> retired;
    for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
        const MenuState* s = menu_state(h);
        if (!s || !s->origin.loaded || s->tracker)
            continue;
        const HWND its_owner = WinQueryWindow(h, QW_OWNER);
        const bool same = s->origin.hmod == hmod && s->origin.id == id && its_owner == owner;
        if (same || !its_owner)
            retired.push_back(h);
    }
    for (HWND h : retired)
        WinDestroyWindow(h);
}

HWND load_action_bar(HWND frame, const PMMENU& form) {
    if (HWND old = WinWindowFromID(frame, FID_MENU))
        WinDestroyWindow(old);
    return create_menu(frame, frame, MS_ACTIONBAR | WS_VISIBLE, FID_MENU, form);
}

// The window a top-level menu works for: up its owners past the other top-level menus.
HWND served_window(HWND menu) {
    const HWND desktop = WinQueryDesktopWindow(NULLHANDLE, 0);
    HWND h = WinQueryWindow(menu, QW_OWNER);
    while (h && menu_state(h) && WinQueryWindow(h, QW_PARENT) == desktop)
        h = WinQueryWindow(h, QW_OWNER);
    return h;
}

} // namespace

void mark_as_menu(HWND menu) {
    set_window_role(menu, WindowRole::Menu, served_window(menu));
}

HWND make_popup(HWND owner, const PMMENU& form, HMODULE hmod, ULONG id) {
    retire_earlier_popups(owner, hmod, id);
    const HWND menu = create_menu(HWND_DESKTOP, owner, kPopupStyle, id, form);
    if (MenuState* s = menu_state(menu))
        s->origin = {true, hmod, id};
    return menu;
}

HWND create_menu(HWND parent, HWND owner, ULONG style, ULONG id, const PMMENU& form) {
    const HWND menu = WinCreateWindow(parent, WC_MENU, nullptr, style, 0, 0, 0, 0, owner, HWND_TOP,
                                      id, nullptr, nullptr);
    MenuState* s = menu_state(menu);
    if (!s)
        return NULLHANDLE;
    if (parent == HWND_DESKTOP)
        mark_as_menu(menu);
    for (ULONG i = 0; i < form.cItems; ++i) {
        const PMMENUENTRY& entry = form.aItems[i];
        MENUITEM item{MIT_END, entry.afStyle, entry.afAttribute, entry.id, NULLHANDLE, 0};
        if ((entry.afStyle & MIS_SUBMENU) && entry.pSubmenu)
            item.hwndSubMenu =
                create_menu(HWND_DESKTOP, menu, kPopupStyle, entry.id, *entry.pSubmenu);
        insert_item(*s, menu, item, entry.pszText);
    }
    return menu;
}

int insert_item(MenuState& s, HWND menu, const MENUITEM& given, PCSZ text) {
    MenuItem item;
    item.id = given.id;
    item.style = given.afStyle;
    item.attributes = given.afAttribute;
    item.text = text && !(given.afStyle & MIS_SEPARATOR) ? text : "";
    item.submenu = given.hwndSubMenu;
    item.handle = given.hItem;
    // The submenu now belongs to this item: its messages go up through this menu.
    if (item.submenu)
        WinSetOwner(item.submenu, menu);
    const std::size_t count = s.items.size();
    std::size_t at = count; // MIT_END, MIT_LAST, or a position past the end
    if (given.iPosition == MIT_FIRST)
        at = 0;
    else if (given.iPosition >= 0 && std::size_t(given.iPosition) < count)
        at = std::size_t(given.iPosition);
    s.items.insert(s.items.begin() + std::ptrdiff_t(at), std::move(item));
    item_changed(s);
    if (s.selected >= int(at))
        ++s.selected;
    WinInvalidateRect(menu, nullptr, FALSE);
    return int(at);
}

void delete_item(MenuState& s, int index) {
    const HWND submenu = s.items[std::size_t(index)].submenu;
    s.items.erase(s.items.begin() + index);
    item_changed(s);
    if (s.selected == index)
        s.selected = -1;
    else if (s.selected > index)
        --s.selected;
    if (submenu)
        WinDestroyWindow(submenu);
}

} // namespace pm::menus

using namespace pm;
using namespace pm::menus;

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
    if (!api::ordinary_window(hwndFrame))
        return NULLHANDLE;
    const PMMENU* form = PmQueryResource<PMMENU>(hmod, idMenu);
    if (!form)
        return api::fail(PMERR_RESOURCE_NOT_FOUND, NULLHANDLE);
    return is_frame(hwndFrame) ? load_action_bar(hwndFrame, *form)
                               : make_popup(hwndFrame, *form, hmod, idMenu);
}
