// The MM_ messages of a menu window, each a handler of its own.
#pragma once

#include "menus/menu_state.h"
#include "pm/pmmenu.h"

namespace pm::menus {

// Each handler returns the message's result as an MRESULT. Where a MenuState is passed along with
// the window, it must be that window's own state, since menu_select_item stores an index found
// through the window in it. Null pointers give a failure result or, for an item's text, an empty
// one.
MRESULT menu_insert_item(HWND menu, MenuState& s, const MENUITEM* item, PCSZ text);
MRESULT menu_delete_item(HWND menu, MenuState& s, MPARAM mp1);
MRESULT menu_query_item(HWND menu, MPARAM mp1, MENUITEM* out);
MRESULT menu_set_item_attr(HWND menu, MPARAM mp1, MPARAM mp2);
MRESULT menu_query_item_attr(HWND menu, MPARAM mp1, MPARAM mp2);
MRESULT menu_set_item_text(HWND menu, MPARAM mp1, PCSZ text);
MRESULT menu_query_item_text(HWND menu, MPARAM mp1, PSZ buffer);
MRESULT menu_query_item_text_length(HWND menu, MPARAM mp1);
MRESULT menu_item_position_from_id(HWND menu, MPARAM mp1);
MRESULT menu_item_id_from_position(const MenuState& s, MPARAM mp1);
MRESULT menu_is_item_valid(HWND menu, MPARAM mp1);
MRESULT menu_query_item_rect(HWND menu, MPARAM mp1, RECTL* out);
MRESULT menu_query_sel_item_id(const MenuState& s, MPARAM mp1);
MRESULT menu_select_item(HWND menu, MenuState& s, MPARAM mp1, MPARAM mp2);

} // namespace pm::menus
