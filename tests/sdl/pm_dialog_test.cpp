// A modal dialog on the real desktop: transient for its owner and out of the task bar; while
// it runs a click on the owner is refused, the keyboard stays with the dialog, typing reaches
// its entry field, and Esc ends it.
#include "pm_desktop_fixture.h"

#include <cstdio>
#include <functional>

namespace corvane::test {
namespace {

constexpr ULONG kStepTimer = 7;

// What the test does inside the dialog's modal loop, a step per tick of the dialog's timer.
std::function<void(HWND)>& step() {
    static std::function<void(HWND)> f;
    return f;
}

MRESULT EXPENTRY scripted_dlg_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG)
        WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kStepTimer, 50);
    if (msg == WM_TIMER && LONGFROMMP(mp1) == LONG(kStepTimer)) {
        step()(hwnd);
        return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

const DLGITEM kItems[] = {
    {WC_ENTRYFIELD, 551, "", 6, 33, 131, 9,
     WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_LEFT | ES_AUTOSCROLL | ES_MARGIN},
    {WC_BUTTON, 54, "~Find", 5, 4, 40, 14, WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFAULT},
    {WC_BUTTON, 52, "~Cancel", 51, 4, 40, 14, WS_VISIBLE | WS_GROUP | WS_TABSTOP},
};
const DLGTEMPLATE kDialog{
    500, "corvane-modal", WS_VISIBLE | FS_BORDER, FCF_TITLEBAR | FCF_SYSMENU, 40, 40, 143,
    47,  kItems,          std::size(kItems)};
const PmResource kDialogResource(NULLHANDLE, 500, &kDialog);

std::string hex(xcb_window_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

using PmDialogOnSdlTest = PmDesktopTest;

TEST_F(PmDialogOnSdlTest, AModalDialogKeepsTheKeyboardTakesTypingAndEndsWithEsc) {
    start_pm();
    const HWND owner = create_window("corvane-dialog-owner", {100, 100, 600, 500});
    run_for(Millis(50));
    const std::optional<xcb_window_t> owner_x =
        probe_->find_window("corvane-dialog-owner", kEventPatience);
    ASSERT_TRUE(owner_x);

    std::string transient_for, state;
    bool focus_kept = false;
    std::string typed;
    std::optional<ChildProcess> xdotool;
    const auto start = [&](std::vector<std::string> args) {
        xdotool.reset();
        if (std::optional<ChildProcess> p = probe_->start_xdotool(std::move(args)))
            xdotool.emplace(std::move(*p));
    };
    int stage = 0;
    const auto deadline = std::chrono::steady_clock::now() + kEventPatience;
    step() = [&](HWND dlg) {
        if (std::chrono::steady_clock::now() > deadline) {
            WinDismissDlg(dlg, 999); // the test failed: end the loop
            return;
        }
        if (xdotool && !xdotool->wait(Millis(0)))
            return; // the last command is still running
        char text[32]{};
        switch (stage) {
        case 0:
            if (const auto dlg_x = probe_->find_window("corvane-modal", Millis(0))) {
                transient_for = probe_->property(*dlg_x, "WM_TRANSIENT_FOR");
                state = probe_->property(*dlg_x, "_NET_WM_STATE");
                start(
                    {"mousemove", "--window", std::to_string(*owner_x), "20", "20", "click", "1"});
                stage = 1;
            }
            break;
        case 1:
            focus_kept = WinQueryActiveWindow(HWND_DESKTOP) == dlg &&
                         WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(dlg, 551);
            start({"type", "--delay", "40", "needle"});
            stage = 2;
            break;
        case 2:
            WinQueryDlgItemText(dlg, 551, sizeof text, text);
            typed = text;
            if (typed == "needle") {
                start({"key", "Escape"});
                stage = 3;
            }
            break;
        default: break;
        }
    };
    const ULONG result =
        WinDlgBox(HWND_DESKTOP, owner, scripted_dlg_proc, NULLHANDLE, 500, nullptr);

    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_NE(transient_for.find(hex(*owner_x)), std::string::npos) << transient_for;
    EXPECT_NE(state.find("SKIP_TASKBAR"), std::string::npos) << state;
    EXPECT_TRUE(focus_kept);
    EXPECT_TRUE(received_.button1_downs.empty()) << "the owner took a click while disabled";
    EXPECT_EQ(typed, "needle");
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
    // The owner goes while the loop runs: destroyed only by the host's teardown, the window a
    // dialog was transient for makes SDL (2.26) send to the dialog's gone X window now and then,
    // and Xlib ends the process (BadWindow, X_SendEvent).
    WinDestroyWindow(owner);
    run_for(Millis(100));
}

} // namespace
} // namespace corvane::test
