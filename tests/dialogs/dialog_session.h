// Test fixture for dialogs: a fresh window system on the headless host and a log of what a
// dialog and its items saw.
#pragma once

#include "pm/pmbutton.h"
#include "pm/pmdlg.h"
#include "pm/pmentry.h"
#include "pm/pmspin.h"
#include "pm/pmstatic.h"
#include "pm_session.h"

#include <string>
#include <vector>

namespace pm::testing {

// What happened, in order: "INITDLG", "COMMAND 11", "focus 12", "ENABLE 0 client", ...
std::vector<std::string>& events();
void log_event(std::string event);

// A dialog procedure that logs WM_INITDLG and WM_COMMAND, logs "focus <id>" whenever one of
// the dialog's items gets the focus, and leaves everything to WinDefDlgProc.
MRESULT EXPENTRY logging_dlg_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// One key as the user presses it: its virtual key, the modifiers and the character it types.
struct Key {
    int vk;
    Modifiers mods;
    const char* text;
};
inline constexpr Key kEnter{VK_ENTER, Modifiers::None, "\r"};
inline constexpr Key kEsc{VK_ESC, Modifiers::None, ""};
inline constexpr Key kTab{VK_TAB, Modifiers::None, ""};
inline constexpr Key kBackTab{VK_TAB, Modifiers::Shift, ""};

class DialogSession : public PmSession {
protected:
    DialogSession();

    // Presses and releases a key and lets the loop handle it.
    void press(int vk, Modifiers mods = Modifiers::None, std::string text = {});
    void press(const Key& k) { press(k.vk, k.mods, k.text); }
    // The key as a scripted step of a loop that waits for input.
    void press_when_idle(const Key& k) {
        host_.when_idle([this, k] { host_.key(k.vk, k.mods, k.text); });
    }
    // The id of the window with the focus, 0 for none.
    USHORT focus_id() const;
};

} // namespace pm::testing
