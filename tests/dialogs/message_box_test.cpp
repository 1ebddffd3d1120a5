// WinMessageBox: the result of each button by key, mnemonic and click, its place and size,
// the icon, moving it, and a message box inside a modal dialog.
#include "dialog_session.h"

namespace pm::testing {
namespace {

using MessageBoxTest = DialogSession;

// The message box on the screen: the active window while it runs.
HWND box_now() {
    // Call this from an idle step while a box is up; at other times it gives whichever window is
    // active.
    return WinQueryActiveWindow(HWND_DESKTOP);
}

TEST_F(MessageBoxTest, EachButtonGivesItsResult) {
    const Key enter = kEnter;
    const Key esc = kEsc;
    struct Case {
        ULONG style;
        std::vector<Key> keys; // Esc that does nothing is followed by a key that does
        ULONG expected;
    };
    // With MB_OK, Esc gives the only button's result. MB_YESNO has nothing to cancel, so Esc
    // leaves the box open and the Enter after it takes the default, Yes. MB_DEFBUTTON2 and
    // MB_DEFBUTTON3 move the default, so Enter gives No and Ignore. Tab goes from Abort to Retry,
    // and Enter then takes the focused button.
    const Case cases[] = {
        {MB_OK, {enter}, MBID_OK},
        {MB_OK, {esc}, MBID_OK},
        {MB_OKCANCEL, {enter}, MBID_OK},
        {MB_OKCANCEL, {esc}, MBID_CANCEL},
        {MB_YESNO, {{0, Modifiers::None, "n"}}, MBID_NO},
        {MB_YESNO, {esc, enter}, MBID_YES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {enter}, MBID_NO},
        {MB_YESNOCANCEL, {esc}, MBID_CANCEL},
        {MB_RETRYCANCEL, {{0, Modifiers::None, "r"}}, MBID_RETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {enter}, MBID_IGNORE},
        {MB_ABORTRETRYIGNORE, {kTab, enter}, MBID_RETRY},
        {MB_CANCEL, {esc}, MBID_CANCEL},
        {MB_ENTERCANCEL, {enter}, MBID_ENTER},
    };
    for (const Case& c : cases) {
        // The keys are queued first because WinMessageBox returns only when a button has been
        // chosen.
        for (const Key& k : c.keys)
            press_when_idle(k);
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Title", 0, c.style),
                  c.expected)
            << "style " << std::hex << c.style;
        // A key left over would be played into the next case's box and spoil its result.
        EXPECT_EQ(host_.idle_steps_left(), 0u) << "style " << std::hex << c.style;
    }
    // This style is refused. No key is queued, so the call must return without waiting for input.
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Title", 0, 0x000F), MBID_ERROR);
}

TEST_F(MessageBoxTest, ClickOnAButtonChoosesIt) {
    host_.when_idle([&] {
        // A button's window id is also the result it gives. The position can be asked for only
        // while the box exists, hence inside the step.
        const HWND no = WinWindowFromID(box_now(), MBID_NO);
        host_.click(on_screen(no, 5, 5));
    });
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Sure?", "Query", 0, MB_YESNO | MB_QUERY),
              MBID_NO);
}

TEST_F(MessageBoxTest, BoxIsCentredOverItsOwnerAndWrapsLongText) {
    ULONG flags = FCF_TITLEBAR;
    const HWND owner = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, kRecorderClass, "Owner",
                                          0, NULLHANDLE, 1, nullptr);
    // Position 100, 80 and size 600 by 400 give the rectangle 100, 80, 700, 480 that the cases
    // expect.
    WinSetWindowPos(owner, NULLHANDLE, 100, 80, 600, 400, SWP_MOVE | SWP_SIZE);
    const std::string long_text(40, 'x');
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word ";
    std::string emoji; // one word that is far wider than the screen
    // There is no space to break at, so wrapping has to split the word itself. Each character
    // takes four bytes in UTF-8, 508 in all.
    for (int i = 0; i < 127; ++i)
        emoji += "\U0001F600";
    struct Case {
        HWND owner;
        std::string text;
        RECTL over; // what the box is centred on
        bool several_lines;
    };
    const Case cases[] = {
        {owner, "Item not found", {100, 80, 700, 480}, false},
        {HWND_DESKTOP, "Failed to get text from clipboard", {0, 0, 1024, 768}, false},
        {owner, words, {100, 80, 700, 480}, true},
        {owner, emoji, {100, 80, 700, 480}, true},
    };
    for (const Case& c : cases) {
        SWP box{}, text{};
        LONG line = 0;
        host_.when_idle([&] {
            const HWND b = box_now();
            WinQueryWindowPos(b, &box);
            // The text is found as the sibling just before the OK button, so this relies on the
            // order of the box's windows.
            const HWND t = WinQueryWindow(WinWindowFromID(b, MBID_OK), QW_PREV);
            WinQueryWindowPos(t, &text);
            const HPS hps = WinGetPS(t);
            FONTMETRICS fm{};
            GpiQueryFontMetrics(hps, sizeof fm, &fm);
            WinReleasePS(hps);
            // Line height in the font the text window really uses, so the checks below do not
            // depend on a certain font size.
            line = fm.lMaxBaselineExt;
            host_.key(kEnter.vk, kEnter.mods, kEnter.text);
        });
        WinMessageBox(HWND_DESKTOP, c.owner, c.text.c_str(), "Item not found", 0, 0x4030);
        // For the owner the centre is (100 + 700) / 2 = 400 across and (80 + 480) / 2 = 280 up.
        // The tolerance of 1 allows for halving an odd size.
        EXPECT_NEAR(box.x + box.cx / 2, (c.over.xLeft + c.over.xRight) / 2, 1) << c.text;
        EXPECT_NEAR(box.y + box.cy / 2, (c.over.yBottom + c.over.yTop) / 2, 1) << c.text;
        // Zero means the step did not measure anything, and the remainder below would then divide
        // by zero.
        ASSERT_GT(line, 0);
        // The text window is a whole number of lines high, so anything above one line means at
        // least two.
        EXPECT_EQ(text.cy % line, 0);
        EXPECT_EQ(text.cy > line, c.several_lines) << c.text;
        // On the 1024 wide screen the limit is 612, which holds for the unbroken emoji word as
        // well.
        EXPECT_LT(box.cx, 1024 / 2 + 100) << "wrapped to a sensible width";
    }
}

// The font a window's PS draws in by default, as its presentation parameters give it.
std::string font_of(HWND hwnd) {
    const HPS hps = WinGetPS(hwnd);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    // The line height is added to the family so that two sizes of one family compare as different.
    return std::string(fm.szFamilyname) + " " + std::to_string(fm.lMaxBaselineExt);
}

// The owner's presentation parameters reach its windows by inheritance, a message box's title,
// text and buttons not: they are drawn in the system font whatever font the owner has.
TEST_F(MessageBoxTest, TheBoxUsesTheSystemFontWhateverItsOwnerHas) {
    ULONG flags = FCF_TITLEBAR;
    const HWND owner = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, kRecorderClass, "Owner",
                                          0, NULLHANDLE, 1, nullptr);
    // Taken before the owner gets a font of its own, so this is the system font to compare with.
    const std::string system_font = font_of(owner);
    // An array and not a pointer, so that sizeof gives 11: ten characters and the null.
    const char mono[] = "20.Courier";
    ASSERT_TRUE(WinSetPresParam(owner, PP_FONTNAMESIZE, sizeof mono, const_cast<char*>(mono)));
    const std::string owner_font = font_of(owner);
    // If both fonts were the same, the comparison below would prove nothing.
    ASSERT_NE(owner_font, system_font) << "the owner's own font is another";
    std::vector<std::string> fonts;
    host_.when_idle([&] {
        const HWND b = box_now();
        const HWND ok = WinWindowFromID(b, MBID_OK);
        for (const HWND part : {WinWindowFromID(b, FID_TITLEBAR), WinQueryWindow(ok, QW_PREV), ok})
            fonts.push_back(font_of(part));
        host_.key(kEnter.vk, kEnter.mods, kEnter.text);
    });
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "Item", "Item not found", 0, 0x4030), MBID_OK);
    EXPECT_EQ(fonts, std::vector<std::string>(3, system_font)) << "title, text and button";
    EXPECT_EQ(font_of(owner), owner_font) << "the owner keeps its font";
}

TEST_F(MessageBoxTest, OnlyAMoveableBoxFollowsItsTitleBar) {
    for (const ULONG moveable : {ULONG{0}, MB_MOVEABLE}) {
        SWP before{}, after{};
        host_.when_idle([&] {
            const HWND b = box_now();
            WinQueryWindowPos(b, &before);
            const HWND title = WinWindowFromID(b, FID_TITLEBAR);
            // From 40, 5 to 140, -45 is 100 to the right and 50 down, since y grows upwards. Both
            // points are worked out before the mouse moves the box.
            host_.drag(on_screen(title, 40, 5), on_screen(title, 140, -45));
        });
        // A step of its own, so that the loop has handled the drag before the position is read
        // again.
        host_.when_idle([&] {
            WinQueryWindowPos(box_now(), &after);
            // Esc closes a box that has only an OK button, whether or not it moved.
            host_.key(VK_ESC);
        });
        WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Drag me", "Title", 0, MB_OK | moveable);
        if (moveable) {
            EXPECT_EQ(after.x - before.x, 100);
            EXPECT_EQ(after.y - before.y, -50);
        } else {
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
        }
    }
}

// The program's Find: a modeless dialog whose search fails shows a message box owned by a
// window of the main frame; a modal dialog may show one owned by itself.
TEST_F(MessageBoxTest, MessageBoxInsideAModalDialogComesBackToTheDialog) {
    const DLGITEM items[] = {
        {WC_BUTTON, 11, "~Find", 4, 4, 40, 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFAULT},
    };
    const DLGTEMPLATE dlgt{
        550, "Dialog", WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR, 10, 10, 100, 40, items, 1};
    const HWND dlg = WinCreateDlg(
        HWND_DESKTOP, NULLHANDLE,
        [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
            // Only the Find button's command is caught; the command that Esc sends goes on to the
            // logging procedure.
            if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 11) {
                const ULONG r =
                    WinMessageBox(HWND_DESKTOP, hwnd, "needle", "Item not found", 0, 0x4030);
                // Logged after the box has returned, so it shows that the dialog is enabled again
                // by then.
                log_event("box " + std::to_string(r) + ", dialog enabled " +
                          std::to_string(WinIsWindowEnabled(hwnd)));
                // Returning here keeps WinDefDlgProc from dismissing the dialog on this command,
                // and also keeps "COMMAND 11" out of the log.
                return nullptr;
            }
            return logging_dlg_proc(hwnd, msg, mp1, mp2);
        },
        &dlgt, nullptr);
    // Runs in the box's own loop, nested inside the dialog's: the dialog must be disabled and no
    // longer the active window.
    host_.when_idle([&] {
        log_event(std::string("during the box: dialog enabled ") +
                  std::to_string(WinIsWindowEnabled(dlg)) + ", box active " +
                  std::to_string(box_now() != dlg));
        host_.key(kEnter.vk, kEnter.mods, kEnter.text);
    });
    // Played once the box is gone, so it cancels the dialog itself. The second Esc is never needed
    // and stays queued.
    press_when_idle(kEsc);
    press_when_idle(kEsc);
    // Posted before the dialog's loop starts, so WinProcessDlg delivers it and the box opens from
    // within that loop.
    WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(11), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    const ULONG result = WinProcessDlg(dlg);
    EXPECT_EQ(result, DID_CANCEL);
    // The second "focus 11" comes before "box 1": the button has the focus back before
    // WinMessageBox returns to the procedure. "COMMAND 2" is the Esc that cancels the dialog.
    const std::vector<std::string> expected = {
        "INITDLG",
        "focus 11",
        "during the box: dialog enabled 0, box active 1",
        "focus 11",
        "box 1, dialog enabled 1",
        "COMMAND 2",
    };
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(host_.idle_steps_left(), 1u) << "one Esc left over";
}

} // namespace
} // namespace pm::testing
