// Test fixture for dialogs: a fresh window system on the headless host, small item classes
// that speak the dialog protocol, and a log of what the dialog and its items saw.
#pragma once

#include "pm/pmdlg.h"
#include "pm_session.h"

#include <string>
#include <vector>

namespace pm::testing {

// Item classes: a push button (BM_CLICK sends its command to its owner), the same as the
// default button, an entry field that keeps typed characters as its text, and a label.
inline constexpr PCSZ kPushClass = "TestPush";
inline constexpr PCSZ kDefaultPushClass = "TestDefaultPush";
inline constexpr PCSZ kEntryClass = "TestEntry";
inline constexpr PCSZ kLabelClass = "TestLabel";
inline constexpr ULONG kClick = 0x0120; // the button's BM_CLICK

// What happened, in order: "INITDLG", "COMMAND 11", "focus 12", "ENABLE 0 <id>", ...
std::vector<std::string>& events();
void log_event(std::string event);

// A dialog procedure that logs WM_INITDLG and WM_COMMAND and leaves everything to
// WinDefDlgProc.
MRESULT EXPENTRY logging_dlg_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

class DialogSession : public PmSession {
protected:
    DialogSession();

    // Presses and releases a key and lets the loop handle it.
    void press(int vk, Modifiers mods = Modifiers::None, std::string text = {});
    // The id of the window with the focus, 0 for none.
    USHORT focus_id() const;
};

} // namespace pm::testing
