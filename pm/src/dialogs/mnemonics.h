// Choosing dialog items from the keyboard: focus, a button's press, and mnemonics.
#pragma once

#include "pm/pmtypes.h"

namespace pm::dialogs {

// Gives the item the focus; an entry field's whole text is selected.
void focus_dialog_item(HWND item);
// Presses a button item as a click would (a push button's command, a check box's toggle).
void click_dialog_item(HWND item);
// The character `ch` chooses the first item that matches it as its mnemonic: a button gets the
// focus and is pressed, a static label gives the focus to the tab item after it, anything else gets
// the focus. False when no item has that mnemonic.
bool select_by_mnemonic(HWND dlg, USHORT ch);

} // namespace pm::dialogs
