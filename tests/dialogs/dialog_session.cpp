// Test fixture for dialogs: focus logging of items, and an event log.
#include "dialog_session.h"

#include <map>

namespace pm::testing {

namespace {

// Logs what a dialog does by subclassing its items at WM_INITDLG and passing every message on to
// the procedure each item had before. The saved procedures and the log are static and shared by
// all sessions, so the DialogSession constructor empties both.
USHORT id_of(HWND hwnd) {
    return WinQueryWindowUShort(hwnd, QWS_ID);
}

std::map<HWND, PFNWP>& watched() {
    static std::map<HWND, PFNWP> procs;
    return procs;
}

MRESULT EXPENTRY focus_logging_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // A nonzero mp2 means the window gains the focus; losing it isn't logged.
    if (msg == WM_SETFOCUS && LONGFROMMP(mp2))
        log_event("focus " + std::to_string(id_of(hwnd)));
    return watched()[hwnd](hwnd, msg, mp1, mp2);
}

void watch_items(HWND dlg) {
    // Must run once per dialog: a second pass would save focus_logging_proc as its own predecessor
    // and recurse without end.
    for (HWND h = WinQueryWindow(dlg, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
        watched()[h] = WinSubclassWindow(h, focus_logging_proc);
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
    if (msg == WM_INITDLG) {
        log_event("INITDLG");
        watch_items(hwnd);
    }
    if (msg == WM_COMMAND)
        log_event("COMMAND " + std::to_string(SHORT1FROMMP(mp1)));
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

DialogSession::DialogSession() {
    events().clear();
    watched().clear();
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
