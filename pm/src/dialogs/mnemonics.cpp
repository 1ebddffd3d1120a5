// Items chosen from the keyboard: the focus, a button's press, and mnemonics, which each item
// matches against its own text (WM_MATCHMNEMONIC).
#include "dialogs/mnemonics.h"

#include "dialogs/dialog_items.h"
#include "pm/pmbutton.h"
#include "pm/pmdlg.h"
#include "pm/pmentry.h"

namespace pm::dialogs {

void focus_dialog_item(HWND item) {
    WinSetFocus(HWND_DESKTOP, item);
    // An entry field reached from the keyboard offers its whole text, so typing replaces it.
    if (dlg_code(item) & DLGC_HASSETSEL)
        WinSendMsg(item, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
}

void click_dialog_item(HWND item) {
    WinSendMsg(item, BM_CLICK, MPFROMLONG(FALSE), nullptr);
}

bool select_by_mnemonic(HWND dlg, USHORT ch) {
    if (ch == 0)
        return false;
    for (HWND item : items_of(dlg)) {
        if (!can_take_focus(item) ||
            !WinSendMsg(item, WM_MATCHMNEMONIC, MPFROMSHORT(SHORT(ch)), nullptr))
            continue;
        const ULONG code = dlg_code(item);
        if (code & DLGC_STATIC) {
            if (const HWND next = enum_item(dlg, item, EDI_NEXTTABITEM))
                focus_dialog_item(next);
        } else {
            focus_dialog_item(item);
            if (code & DLGC_BUTTON)
                click_dialog_item(item);
        }
        return true;
    }
    return false;
}

} // namespace pm::dialogs
