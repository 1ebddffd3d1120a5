// WinDefDlgProc: what a dialog does with the messages its procedure passes on.
#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_state.h"

using namespace pm;
using namespace pm::dialogs;

namespace {

// The system's close request, from the system menu or the desktop, is the Cancel command.
MRESULT dialog_on_close(HWND dlg) {
    WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(static_cast<SHORT>(DID_CANCEL)),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return nullptr;
}

// Every command ends the dialog, with the command's value as the dialog's result.
MRESULT dialog_on_command(HWND dlg, MPARAM mp1) {
    WinDismissDlg(dlg, static_cast<USHORT>(SHORT1FROMMP(mp1)));
    return nullptr;
}

} // namespace

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const DialogState* s = dialog_state(hwndDlg);
    if (!s)
        return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    switch (msg) {
    case WM_INITDLG: return MRFROMLONG(FALSE);
    case WM_COMMAND: return dialog_on_command(hwndDlg, mp1);
    case WM_CLOSE: return dialog_on_close(hwndDlg);
    case WM_CHAR: return dialog_on_char(hwndDlg, mp1, mp2);
    default: return s->frame_proc(hwndDlg, msg, mp1, mp2);
    }
}
