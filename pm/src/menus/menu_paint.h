// A menu window's geometry in its own font, and its drawing.
#pragma once

#include "menus/menu_layout.h"
#include "menus/menu_state.h"

namespace pm::menus {

bool is_action_bar(HWND menu);
// The layout of the menu's items as its font measures them. An action bar lays its titles
// out in its window's height; a pull-down says how big its window must be. Measured once and
// kept in the state until an item or the font changes (or a bar's height); the reference
// lasts until then.
const MenuLayout& measure_menu(HWND menu, const MenuState& state);
// WM_PAINT of a menu window.
void paint_menu(HWND menu, const MenuState& state);
// Asks for item `index` to be drawn again (nothing for -1).
void invalidate_item(HWND menu, const MenuState& state, int index);

} // namespace pm::menus
