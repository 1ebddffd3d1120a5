// A dialog's items in template order, tab order and groups.
#pragma once

#include "pm/pmdlg.h"

#include <vector>

namespace pm::dialogs {

// The dialog's items in z-order, which is template order; the frame's own controls are none.
std::vector<HWND> items_of(HWND dlg);
// What the item says of itself (DLGC_ bits) when asked with WM_QUERYDLGCODE.
ULONG dlg_code(HWND item);
// Visible and enabled itself: an item that can take the focus.
bool can_take_focus(HWND item);
// The item `code` (EDI_) names relative to `from` (NULLHANDLE: from the ends).
HWND enum_item(HWND dlg, HWND from, ULONG code);

} // namespace pm::dialogs
