// Context help: the menu item selected, a Help button's WM_HELP from a dialog, the focus
// control of a listed dialog, an unlisted window, and the F1 key at the pre-dispatch point.
#include "help_session.h"

#include "help/context_help.h"
#include "help/using_help.h"
#include "pm/pmbutton.h"
#include "pm/pmdlg.h"
#include "pm/pmframe.h"

namespace pm::testing {
namespace {

using help::Place;
using help::View;

class ContextHelpTest : public HelpSession {
protected:
    void SetUp() override { make_instance(); }

    // A modeless dialog `id` owned by the client, with a Copy button (154, an id with an entry
    // in the subtable) and a BS_HELP button (53, without one), run by WinDefDlgProc.
    HWND dialog(USHORT id) {
        static const DLGITEM items[] = {
            {WC_BUTTON, 154, "~Copy", 5, 4, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
            {WC_BUTTON, 53, "~Help", 50, 4, 40, 14,
             WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_HELP},
        };
        const DLGTEMPLATE dlgt{
            id,    "Dialog", WS_VISIBLE | FS_BORDER, FCF_TITLEBAR | FCF_SYSMENU, 100, 100, 100, 40,
            items, 2};
        const HWND d = WinCreateDlg(HWND_DESKTOP, client_, nullptr, &dlgt, nullptr);
        WinSetActiveWindow(HWND_DESKTOP, d);
        pump();
        return d;
    }
    // A click on the dialog's BS_HELP button: it posts WM_HELP to the dialog, whose default
    // processing passes it up to its owner.
    void help_button_in(HWND dlg) {
        host_.click(on_screen(WinWindowFromID(dlg, 53), 10, 10));
        pump();
    }
    void f1() {
        host_.key(VK_F1);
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

TEST_F(ContextHelpTest, F1OnTheFocusedControlOfAListedDialogGivesItsEntryOrTheRowsPanel) {
    const HWND dlg = dialog(500);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 154));
    f1();
    EXPECT_EQ(shown(), 40u) << "the control's subtable entry";
    WinSetActiveWindow(HWND_DESKTOP, dlg);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 53));
    f1();
    EXPECT_EQ(shown(), 3010u) << "a control without an entry: the dialog's extended panel";
}

TEST_F(ContextHelpTest, AnUnlistedDialogIsHelpedByItsOwnersRow) {
    help_button_in(dialog(550));
    EXPECT_EQ(shown(), 1000u);
    WinSetActiveWindow(HWND_DESKTOP, dialog(550));
    f1();
    EXPECT_EQ(shown(), 1000u);
}

TEST_F(ContextHelpTest, F1ThroughTheMessageLoopShowsTheHelpForWhereTheFocusIs) {
    WinSetActiveWindow(HWND_DESKTOP, frame_);
    WinSetFocus(HWND_DESKTOP, client_);
    host_.key(VK_F1);
    pump();
    EXPECT_EQ(shown(), 1000u) << "the main window";
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), help_frame());

    WinSetFocus(HWND_DESKTOP, dialog(500));
    f1();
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
