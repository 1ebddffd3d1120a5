// Context help: the menu item selected, a Help button's WM_HELP from a dialog, the focus
// control of a listed dialog, an unlisted window, and the F1 key at the pre-dispatch point.
#include "help_session.h"

#include "help/context_help.h"
#include "help/using_help.h"
#include "pm/pmbutton.h"

namespace pm::testing {
namespace {

using help::Place;
using help::View;

class ContextHelpTest : public HelpSession {
protected:
    void SetUp() override { make_instance(); }

    HWND dialog(ULONG id) {
        const HWND d = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "Dialog", WS_VISIBLE, 400, 400,
                                       120, 80, client_, HWND_TOP, id, nullptr, nullptr);
        WinSetActiveWindow(HWND_DESKTOP, d);
        return d;
    }
    // A click on a BS_HELP button of the dialog: the button posts WM_HELP to the dialog, which
    // passes it up to its owner.
    void help_button_in(HWND dlg) {
        const HWND button =
            WinCreateWindow(dlg, WC_BUTTON, "~Help", WS_VISIBLE | BS_PUSHBUTTON | BS_HELP, 10, 10,
                            60, 24, dlg, HWND_TOP, 53, nullptr, nullptr);
        pump();
        host_.click(on_screen(button, 30, 12));
        pump();
    }
    ULONG shown() const { return place().view == View::Panel ? place().panel : 0; }
    void dismiss() { WinSendMsg(instance_, HM_DISMISS_WINDOW, nullptr, nullptr); }
};

TEST_F(ContextHelpTest, TheSelectedMenuItemGivesItsSubtablePanelOrItsWindowsPanel) {
    struct Case {
        const char* what;
        HWND menu_owner; // the frame for the action bar, the client for a pop-up
        USHORT item;
        ULONG panel;
    };
    const Case cases[] = {
        {"an action-bar item with an entry", frame_, 154, 40},
        {"an item without an entry: the window's panel", frame_, 161, 1000},
        {"a pop-up item of the client", client_, 154, 40},
    };
    for (const Case& c : cases) {
        WinSendMsg(c.menu_owner, WM_MENUSELECT, MPFROM2SHORT(c.item, FALSE), nullptr);
        WinSendMsg(frame_, WM_HELP, nullptr, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        EXPECT_EQ(shown(), c.panel) << c.what;
        WinSendMsg(c.menu_owner, WM_MENUEND, nullptr, nullptr);
        dismiss();
    }
    // Once menu mode has ended, help is the window's again.
    WinSetActiveWindow(HWND_DESKTOP, frame_);
    WinSendMsg(frame_, WM_HELP, nullptr, nullptr);
    EXPECT_EQ(shown(), 1000u);
}

TEST_F(ContextHelpTest, AHelpButtonInAListedDialogShowsItsRowsExtendedPanel) {
    help_button_in(dialog(500));
    EXPECT_EQ(shown(), 3010u);
}

TEST_F(ContextHelpTest, AFocusedControlOfAListedDialogGivesItsEntry) {
    const HWND dlg = dialog(500);
    const HWND control = WinCreateWindow(dlg, kRecorderClass, "", WS_VISIBLE, 0, 0, 10, 10, dlg,
                                         HWND_TOP, 154, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, control);
    host_.key(VK_F1);
    pump();
    EXPECT_EQ(shown(), 40u);
}

TEST_F(ContextHelpTest, AnUnlistedDialogIsHelpedByItsOwnersRow) {
    help_button_in(dialog(550));
    EXPECT_EQ(shown(), 1000u);
}

TEST_F(ContextHelpTest, F1ThroughTheMessageLoopShowsTheHelpForWhereTheFocusIs) {
    WinSetActiveWindow(HWND_DESKTOP, frame_);
    WinSetFocus(HWND_DESKTOP, client_);
    host_.key(VK_F1);
    pump();
    EXPECT_EQ(shown(), 1000u) << "the main window";
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), help_frame());

    const HWND dlg = dialog(500);
    WinSetFocus(HWND_DESKTOP, dlg);
    host_.key(VK_F1);
    pump();
    EXPECT_EQ(shown(), 3010u) << "a listed dialog";

    host_.key(VK_F1); // the help window has the focus now
    pump();
    EXPECT_EQ(place(), (Place{View::Panel, help::kUsingHelpPanel}));
    const std::size_t helps_seen = received(WM_HELP).size();
    EXPECT_GT(helps_seen, 0u) << "F1 reached the windows as WM_HELP";
    host_.key(VK_F1);
    pump();
    EXPECT_EQ(received(WM_HELP).size(), helps_seen) << "F1 in the help window goes no further";
}

TEST_F(ContextHelpTest, F1BecomesWmHelpForTheFocusWindowWhereThereIsHelp) {
    auto f1 = [](HWND to, USHORT extra) {
        return QMSG{
            to, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | extra, 1, 0), MPFROM2SHORT(0, VK_F1), 0,
            {}, 0};
    };
    QMSG q = f1(client_, 0);
    EXPECT_FALSE(help::filter_help_key(q));
    EXPECT_EQ(q.msg, WM_HELP);
    EXPECT_EQ(q.hwnd, client_);

    const HWND alone = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "", 0, 0, 0, 10, 10,
                                       NULLHANDLE, HWND_TOP, 7, nullptr, nullptr);
    for (QMSG untouched : {f1(alone, 0), f1(client_, KC_SHIFT), f1(client_, KC_KEYUP)}) {
        const ULONG msg = untouched.msg;
        EXPECT_FALSE(help::filter_help_key(untouched));
        EXPECT_EQ(untouched.msg, msg);
    }

    // In the help window F1 is help on using help, and goes no further.
    WinSendMsg(instance_, HM_DISPLAY_HELP, MPFROMLONG(20), nullptr);
    QMSG in_help = f1(help_client(), 0);
    EXPECT_TRUE(help::filter_help_key(in_help));
    EXPECT_EQ(place(), (Place{View::Panel, help::kUsingHelpPanel}));
}

} // namespace
} // namespace pm::testing
