// A dialog's keys: Tab and Shift+Tab over the tab stops, the arrows within a group, Enter for
// the default button, Esc for Cancel, and mnemonics.
#include "dialogs/dialog_keys.h"

#include "dialogs/dialog_items.h"
#include "dialogs/mnemonics.h"
#include "pm/pmdlg.h"

namespace pm::dialogs {

namespace {

// The dialog item that holds the focus (the focus window may be a part of one, such as a
// spin button's entry field), or NULLHANDLE.
HWND focus_item(HWND dlg) {
    HWND h = WinQueryFocus(HWND_DESKTOP);
    while (h && WinQueryWindow(h, QW_PARENT) != dlg)
        h = WinQueryWindow(h, QW_PARENT);
    return h;
}

MRESULT move_focus(HWND dlg, ULONG code) {
    const HWND target = enum_item(dlg, focus_item(dlg), code);
    if (!target)
        return MRFROMLONG(FALSE);
    focus_dialog_item(target);
    return MRFROMLONG(TRUE);
}

// Enter presses the push button with the focus, else the default push button.
MRESULT press_default(HWND dlg) {
    HWND target = NULLHANDLE;
    if (const HWND focus = focus_item(dlg); focus && (dlg_code(focus) & DLGC_PUSHBUTTON))
        target = focus;
    for (HWND item : items_of(dlg)) {
        if (target)
            break;
        if ((dlg_code(item) & DLGC_DEFAULT) && can_take_focus(item))
            target = item;
    }
    if (!target)
        return MRFROMLONG(FALSE);
    click_dialog_item(target);
    return MRFROMLONG(TRUE);
}

MRESULT cancel(HWND dlg) {
    WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(static_cast<SHORT>(DID_CANCEL)),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return MRFROMLONG(TRUE);
}

MRESULT on_virtual_key(HWND dlg, USHORT vk, USHORT fs) {
    const bool shift = (fs & KC_SHIFT) != 0;
    switch (vk) {
    case VK_TAB: return move_focus(dlg, shift ? EDI_PREVTABITEM : EDI_NEXTTABITEM);
    case VK_BACKTAB: return move_focus(dlg, EDI_PREVTABITEM);
    case VK_LEFT:
    case VK_UP: return move_focus(dlg, EDI_PREVGROUPITEM);
    case VK_RIGHT:
    case VK_DOWN: return move_focus(dlg, EDI_NEXTGROUPITEM);
    case VK_ENTER:
    case VK_NEWLINE: return press_default(dlg);
    case VK_ESC: return cancel(dlg);
    default: return MRFROMLONG(FALSE);
    }
}

// Alt+letter always; a plain letter unless the focus is where letters are typed.
bool takes_mnemonic(HWND dlg, USHORT fs) {
    if (fs & KC_ALT)
        return true;
    if (fs & KC_CTRL)
        return false;
    const HWND focus = focus_item(dlg);
    return !focus || !(dlg_code(focus) & (DLGC_ENTRYFIELD | DLGC_MLE));
}

} // namespace

MRESULT dialog_on_char(HWND dlg, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = CHARMSG_FS(mp1);
    if (fs & KC_KEYUP)
        return MRFROMLONG(FALSE);
    if ((fs & KC_VIRTUALKEY) && CHARMSG_VKEY(mp2) != VK_SPACE)
        if (on_virtual_key(dlg, CHARMSG_VKEY(mp2), fs))
            return MRFROMLONG(TRUE);
    if ((fs & KC_CHAR) && takes_mnemonic(dlg, fs))
        return MRFROMLONG(select_by_mnemonic(dlg, CHARMSG_CHR(mp2)) ? TRUE : FALSE);
    return MRFROMLONG(FALSE);
}

} // namespace pm::dialogs
