// Making dialogs in the role the desktop is to know them by from the start.
#pragma once

#include "host/host.h"
#include "pm/pmdlg.h"

namespace pm::dialogs {

// WinCreateDlg's work for a template, the dialog's desktop role given before it is shown
// (ModalDialog for a dialog that is made to run modally at once).
HWND create_dialog(HWND parent, HWND owner, PFNWP dlg_proc, HMODULE hmod, const DLGTEMPLATE& dlgt,
                   PVOID create_params, WindowRole role);
// WinLoadDlg's work, likewise.
HWND load_dialog(HWND parent, HWND owner, PFNWP dlg_proc, HMODULE hmod, ULONG id,
                 PVOID create_params, WindowRole role);

} // namespace pm::dialogs
