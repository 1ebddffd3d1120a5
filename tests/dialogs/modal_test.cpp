// The modal loop: the owner disabled and enabled again, other windows still painted, timers
// still running, input to the owner refused, dialogs nested in dialogs, and the results.
#include "dialog_session.h"

#include <algorithm>

namespace pm::testing {
namespace {

constexpr ULONG kVis = WS_VISIBLE;
constexpr PCSZ kOwnerClass = "TestOwner";
constexpr USHORT kAboutId = 200;
constexpr USHORT kInnerId = 201;

// Item 10 has no WS_TABSTOP, so the first focus skips the label and lands on button 11. The "focus
// 11" lines in the tests rest on that.
const DLGITEM kAboutItems[] = {
    {WC_STATIC, 10, "About", 4, 30, 80, 8, kVis | WS_GROUP | SS_TEXT | DT_MNEMONIC},
    {WC_BUTTON, 11, "OK", 4, 4, 40, 14, kVis | WS_TABSTOP | WS_GROUP},
};
const DLGTEMPLATE kAbout{kAboutId, "About", kVis | FS_BORDER, FCF_TITLEBAR | FCF_SYSMENU, 20, 10,
                         100,      50,      kAboutItems,      std::size(kAboutItems)};
const DLGITEM kInnerItems[] = {
    {WC_BUTTON, 21, "Yes", 4, 4, 40, 14, kVis | WS_TABSTOP | WS_GROUP},
};
const DLGTEMPLATE kInner{kInnerId, "Inner", kVis | FS_DLGBORDER, FCF_TITLEBAR,          10, 10,
                         60,       30,      kInnerItems,         std::size(kInnerItems)};
// The tests pass WinDlgBox a null module and an id, not a template pointer, so each template has
// to be known under the same module and id. The templates are statics and outlive every call that
// loads them.
const PmResource kAboutResource(NULLHANDLE, kAboutId, &kAbout);
const PmResource kInnerResource(NULLHANDLE, kInnerId, &kInner);

// The buffer holds 31 characters and the terminator, so a longer window name would be cut in the
// log.
std::string name_of(HWND hwnd) {
    char text[32]{};
    WinQueryWindowText(hwnd, sizeof text, text);
    return text;
}

// Owner windows log what a modal dialog must let through or keep from them.
MRESULT EXPENTRY owner_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    // mp1 carries the new state, so "ENABLE 0 client" means disabled and "ENABLE 1 client" enabled
    // again.
    case WM_ENABLE:
        log_event("ENABLE " + std::to_string(LONGFROMMP(mp1)) + " " + name_of(hwnd));
        break;
    case WM_TIMER: log_event("TIMER " + name_of(hwnd)); break;
    case WM_PAINT: log_event("PAINT " + name_of(hwnd)); break;
    case WM_BUTTON1DOWN: log_event("BUTTON1DOWN " + name_of(hwnd)); break;
    default: break;
    }
    // Logged messages reach the default procedure too. WM_PAINT depends on it: unless the update
    // region is validated there, the window would be asked to paint again and again.
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Holds the procedure that logging_frame_proc replaced. It is a global because a window procedure
// gets no pointer to the fixture, and it must be set before the subclassed frame receives its next
// message.
PFNWP frame_default = nullptr;
MRESULT EXPENTRY logging_frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_ENABLE)
        log_event("ENABLE " + std::to_string(LONGFROMMP(mp1)) + " frame");
    if (msg == WM_SAVEAPPLICATION)
        log_event("SAVEAPPLICATION frame");
    return frame_default(hwnd, msg, mp1, mp2);
}

class ModalTest : public DialogSession {
protected:
    // The class is registered first because make_frame creates clients of it. The frame is made
    // active after both windows exist, so that a closing dialog has a known window to hand
    // activation back to. Pumping and then clearing the log drops the paints of the setup, and
    // each test starts from an empty log.
    ModalTest() {
        WinRegisterClass(hab_, kOwnerClass, owner_proc, 0, 0);
        frame_ = make_frame("client", 100, 100);
        frame_default = WinSubclassWindow(frame_, logging_frame_proc);
        client_ = WinWindowFromID(frame_, FID_CLIENT);
        other_ = make_frame("other", 600, 400);
        WinSetActiveWindow(HWND_DESKTOP, frame_);
        pump();
        events().clear();
    }

    // Creates the frame hidden, sizes it and shows it in one step. Returns the frame; the client
    // is found again by FID_CLIENT.
    HWND make_frame(PCSZ name, LONG x, LONG y) {
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
        HWND client = NULLHANDLE;
        const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kOwnerClass, name, 0,
                                              NULLHANDLE, 1, &client);
        // owner_proc logs the text of the window it serves, which is the client, so the name has
        // to be set there as well as in the title.
        WinSetWindowText(client, name);
        WinSetWindowPos(frame, NULLHANDLE, x, y, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        return frame;
    }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
    HWND other_ = NULLHANDLE;
};

// WinDlgBox does not return until the dialog ends, so what happens meanwhile is queued beforehand
// as idle steps. They run in order: look and let time pass, click on the owner, press Esc.
TEST_F(ModalTest, OwnerIsDisabledWhileOtherWindowsPaintAndTimersRun) {
    WinStartTimer(hab_, client_, 1, 100);
    HWND dlg = NULLHANDLE;
    HeadlessHost::Window seen{};
    host_.when_idle([&] {
        // The handle has to come from the active window, since WinDlgBox gives back a result and
        // no handle.
        dlg = WinQueryActiveWindow(HWND_DESKTOP);
        // A copy, because the dialog is destroyed by the time the expectations look at it.
        seen = *host_.window(dlg);
        log_event("idle");
        WinInvalidateRect(WinWindowFromID(other_, FID_CLIENT), nullptr, FALSE);
        // The timer period is 100, so an advance of 150 passes it once and the log gets one TIMER
        // line.
        host_.advance(150);
    });
    host_.when_idle([&] {
        WinStopTimer(hab_, client_, 1);
        const Point inside_owner = on_screen(client_, 250, 150);
        // The click must leave no trace: a BUTTON1DOWN line in the log would break the comparison
        // with the expected list.
        host_.click(inside_owner);
    });
    press_when_idle(kEsc);

    const ULONG result =
        WinDlgBox(HWND_DESKTOP, client_, logging_dlg_proc, NULLHANDLE, kAboutId, nullptr);

    EXPECT_EQ(result, DID_CANCEL);
    // The order matters. The owner is disabled after WM_INITDLG and the first focus, and enabled
    // again after the command that ends the dialog. Both the client passed to WinDlgBox and its
    // frame change state.
    const std::vector<std::string> expected = {
        "INITDLG",     "focus 11",     "ENABLE 0 client", "ENABLE 0 frame",  "idle",
        "PAINT other", "TIMER client", "COMMAND 2",       "ENABLE 1 client", "ENABLE 1 frame",
    };
    EXPECT_EQ(events(), expected);
    EXPECT_NE(dlg, frame_);
    EXPECT_EQ(seen.role, WindowRole::ModalDialog) << "the desktop keeps the owner from input";
    EXPECT_EQ(seen.owner, frame_) << "and the dialog above the owner's frame";
    EXPECT_EQ(seen.task_list, TaskList::Absent);
    EXPECT_FALSE(WinIsWindow(hab_, dlg));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_);
    EXPECT_TRUE(WinIsWindowEnabled(client_));
}

// The About box has no procedure: WinDefDlgProc alone runs it and its OK button ends it.
TEST_F(ModalTest, DialogWithoutProcedureEndsByItsButton) {
    press_when_idle(kEnter);
    // The result is the id of the button that sent the command, here 11.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client_, nullptr, NULLHANDLE, kAboutId, nullptr), 11u);
    // No step left over shows that the dialog was still running when Enter arrived, and did not
    // end before it.
    EXPECT_EQ(host_.idle_steps_left(), 0u);
}

TEST_F(ModalTest, DialogInsideADialogDisablesTheOuterDialogAndGivesItBackTheFocus) {
    HWND outer = NULLHANDLE;
    ULONG inner_result = 0;
    // This step runs inside the outer dialog's loop and itself blocks in the inner WinDlgBox, so
    // two modal loops are stacked until Enter ends the inner one.
    host_.when_idle([&] {
        outer = WinQueryActiveWindow(HWND_DESKTOP);
        log_event("inner opens");
        // Queued before the inner WinDlgBox, which would otherwise wait with nothing to end it.
        host_.when_idle([&] {
            log_event(std::string("outer enabled ") + (WinIsWindowEnabled(outer) ? "1" : "0") +
                      ", owner enabled " + (WinIsWindowEnabled(frame_) ? "1" : "0"));
            host_.key(kEnter.vk, kEnter.mods, kEnter.text);
        });
        inner_result =
            WinDlgBox(HWND_DESKTOP, outer, logging_dlg_proc, NULLHANDLE, kInnerId, nullptr);
        log_event(std::string("inner closed, outer active ") +
                  (WinQueryActiveWindow(HWND_DESKTOP) == outer ? "1" : "0") + ", owner enabled " +
                  (WinIsWindowEnabled(frame_) ? "1" : "0"));
        // Queued after the inner dialog is gone. Queued any earlier, the Esc could be taken by the
        // inner loop.
        press_when_idle(kEsc);
    });

    const ULONG result =
        WinDlgBox(HWND_DESKTOP, client_, logging_dlg_proc, NULLHANDLE, kAboutId, nullptr);

    EXPECT_EQ(result, DID_CANCEL);
    EXPECT_EQ(inner_result, 21u);
    // The owner gets a single pair of ENABLE lines each way: opening the inner dialog does not
    // disable it a second time, and closing the inner one does not enable it early. The second
    // "focus 11" is the outer dialog getting its focus back.
    const std::vector<std::string> expected = {
        "INITDLG",
        "focus 11",
        "ENABLE 0 client",
        "ENABLE 0 frame",
        "inner opens",
        "INITDLG",
        "focus 21",
        "outer enabled 0, owner enabled 0",
        "COMMAND 21",
        "focus 11",
        "inner closed, outer active 1, owner enabled 0",
        "COMMAND 2",
        "ENABLE 1 client",
        "ENABLE 1 frame",
    };
    EXPECT_EQ(events(), expected);
}

// Destroys the dialog without dismissing it, so no result is ever set and WinDlgBox answers
// DID_ERROR. It returns at once because hwnd is no longer valid for WinDefDlgProc.
MRESULT EXPENTRY self_destroying_dlg_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND) {
        WinDestroyWindow(hwnd);
        return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// The loop ends however the dialog goes: destroyed by its own procedure, or by the end of the
// application, whose WM_QUIT is left for the loop outside: that loop, not the dialog's,
// announces the end, so the frame hears WM_SAVEAPPLICATION once.
TEST_F(ModalTest, LoopEndsWhenTheDialogIsDestroyedOrTheApplicationQuits) {
    press_when_idle(kEsc);
    EXPECT_EQ(
        WinDlgBox(HWND_DESKTOP, client_, self_destroying_dlg_proc, NULLHANDLE, kAboutId, nullptr),
        DID_ERROR);
    EXPECT_TRUE(WinIsWindowEnabled(client_));
    EXPECT_TRUE(WinIsWindowEnabled(frame_));

    HWND dlg = NULLHANDLE;
    host_.when_idle([&] {
        dlg = WinQueryActiveWindow(HWND_DESKTOP);
        // A null window handle puts the message in the thread's queue without addressing the
        // dialog.
        WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr);
    });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, client_, nullptr, NULLHANDLE, kAboutId, nullptr), DID_ERROR);
    EXPECT_FALSE(WinIsWindow(hab_, dlg));
    EXPECT_TRUE(WinIsWindowEnabled(frame_));
    QMSG qmsg{};
    // PM_NOREMOVE leaves WM_QUIT in the queue, so the WinGetMsg below can still fetch it and
    // return FALSE.
    EXPECT_TRUE(WinPeekMsg(hab_, &qmsg, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    const auto saves = [] {
        return std::count(events().begin(), events().end(), "SAVEAPPLICATION frame");
    };
    // The count goes from 0 to 1 across the WinGetMsg call, which pins the announcement to the
    // outer loop's fetch.
    EXPECT_EQ(saves(), 0);
    EXPECT_FALSE(WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(saves(), 1);
}

} // namespace
} // namespace pm::testing
