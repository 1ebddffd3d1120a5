// Making menu windows: from a menu resource, and item by item.
#pragma once

#include "menus/menu_state.h"
#include "pm/pmmenu.h"

namespace pm::menus {

// A menu window made from `form` with every submenu (hidden children of the desktop owned by
// the item's menu). NULLHANDLE when the window cannot be made.
HWND create_menu(HWND parent, HWND owner, ULONG style, ULONG id, const PMMENU& form);
// A hidden pop-up made from `form` for `owner`, marked as made from resource (hmod, id); an
// earlier one of the same owner and resource that is out of menu mode is destroyed.
HWND make_popup(HWND owner, const PMMENU& form, HMODULE hmod, ULONG id);
// Tells the desktop that the top-level menu window `menu` is a menu (override-redirect, with
// the pointer and the keyboard while up) of the window its menus work for.
void mark_as_menu(HWND menu);
// Inserts an item at `position` (MIT_END or past the end: last) and returns its index.
int insert_item(MenuState& state, HWND menu, const MENUITEM& item, PCSZ text);
// Removes item `index`, destroying its submenu.
void delete_item(MenuState& state, int index);

} // namespace pm::menus
