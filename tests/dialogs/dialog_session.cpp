// Test fixture for dialogs: item classes that speak the dialog protocol, and an event log.
#include "dialog_session.h"

namespace pm::testing {

namespace {

USHORT id_of(HWND hwnd) {
    return WinQueryWindowUShort(hwnd, QWS_ID);
}

MRESULT item_common(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SETFOCUS && LONGFROMMP(mp2))
        log_event("focus " + std::to_string(id_of(hwnd)));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT push_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG extra_code) {
    switch (msg) {
    case WM_QUERYDLGCODE: return MRFROMLONG(LONG(DLGC_BUTTON | DLGC_PUSHBUTTON | extra_code));
    case kClick:
        WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_COMMAND, MPFROMSHORT(SHORT(id_of(hwnd))),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        return nullptr;
    default: return item_common(hwnd, msg, mp1, mp2);
    }
}

MRESULT EXPENTRY plain_push_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return push_proc(hwnd, msg, mp1, mp2, 0);
}

MRESULT EXPENTRY default_push_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return push_proc(hwnd, msg, mp1, mp2, DLGC_DEFAULT);
}

// Takes plain characters as its text; everything else goes on to the dialog.
MRESULT EXPENTRY entry_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_QUERYDLGCODE)
        return MRFROMLONG(LONG(DLGC_ENTRYFIELD));
    const USHORT fs = msg == WM_CHAR ? CHARMSG_FS(mp1) : 0;
    if ((fs & KC_CHAR) && !(fs & (KC_ALT | KC_CTRL | KC_KEYUP | KC_VIRTUALKEY))) {
        char text[64]{};
        WinQueryWindowText(hwnd, sizeof text, text);
        const std::string now = std::string(text) + char(CHARMSG_CHR(mp2));
        WinSetWindowText(hwnd, now.c_str());
        return MRFROMLONG(TRUE);
    }
    return item_common(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY label_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_QUERYDLGCODE)
        return MRFROMLONG(LONG(DLGC_STATIC));
    return item_common(hwnd, msg, mp1, mp2);
}

} // namespace

std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

void log_event(std::string event) {
    events().push_back(std::move(event));
}

MRESULT EXPENTRY logging_dlg_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG)
        log_event("INITDLG");
    if (msg == WM_COMMAND)
        log_event("COMMAND " + std::to_string(SHORT1FROMMP(mp1)));
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

DialogSession::DialogSession() {
    events().clear();
    WinRegisterClass(hab_, kPushClass, plain_push_proc, 0, 0);
    WinRegisterClass(hab_, kDefaultPushClass, default_push_proc, 0, 0);
    WinRegisterClass(hab_, kEntryClass, entry_proc, 0, 0);
    WinRegisterClass(hab_, kLabelClass, label_proc, 0, 0);
}

void DialogSession::press(int vk, Modifiers mods, std::string text) {
    host_.key(vk, mods, std::move(text));
    pump();
}

USHORT DialogSession::focus_id() const {
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    return focus ? id_of(focus) : 0;
}

} // namespace pm::testing
