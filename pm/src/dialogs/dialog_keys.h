// The keyboard interface of a dialog: what WinDefDlgProc does with the keys its items leave.
#pragma once

#include "pm/pmtypes.h"

namespace pm::dialogs {

// WM_CHAR that reached the dialog: TRUE when it moved the focus, pressed a button or ended
// the dialog.
MRESULT dialog_on_char(HWND dlg, MPARAM mp1, MPARAM mp2);

} // namespace pm::dialogs
