// Keyboard navigation in a dialog: tab order, groups, Enter, Esc and mnemonics, as tables of
// keys and what the dialog did.
#include "dialog_session.h"

namespace pm::testing {
namespace {

constexpr ULONG kVis = WS_VISIBLE;

// Tab order 10, 11, 12, 15: 13 is disabled, 14 a label without a tab stop, 16 hidden.
// Groups: {10}, {11, 12, 13}, {14}, {15, 16}.
const DLGITEM kItems[] = {
    {WC_ENTRYFIELD, 10, "", 4, 40, 100, 10, kVis | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, 11, "~Find", 4, 4, 30, 12, kVis | WS_TABSTOP | WS_GROUP | BS_DEFAULT},
    {WC_BUTTON, 12, "~Cancel", 40, 4, 30, 12, kVis | WS_TABSTOP},
    {WC_BUTTON, 13, "~Off", 76, 4, 30, 12, kVis | WS_TABSTOP | WS_DISABLED},
    {WC_STATIC, 14, "~Label", 4, 24, 30, 8, kVis | WS_GROUP | SS_TEXT | DT_MNEMONIC},
    {WC_BUTTON, 15, "~Help", 112, 4, 30, 12, kVis | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, 16, "~Gone", 112, 24, 30, 12, WS_TABSTOP},
};
const DLGTEMPLATE kDialog{100, "Test", kVis | FS_DLGBORDER, FCF_TITLEBAR, 10, 10, 160,
                          70,  kItems, std::size(kItems)};

class NavigationTest : public DialogSession {
protected:
    // Opens the dialog with the focus on the given item. The log is cleared after the pump, so
    // WM_INITDLG and the first focus changes are gone and the log holds what the next key causes.
    HWND open(USHORT focus) {
        const HWND dlg =
            WinCreateDlg(HWND_DESKTOP, NULLHANDLE, logging_dlg_proc, &kDialog, nullptr);
        EXPECT_NE(dlg, NULLHANDLE);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, focus));
        pump();
        events().clear();
        return dlg;
    }
};

// The arrows carry a key code and no text, so they cannot be taken for a mnemonic.
constexpr Key kLeft{VK_LEFT, Modifiers::None, ""};
constexpr Key kDown{VK_DOWN, Modifiers::None, ""};
constexpr Key kUp{VK_UP, Modifiers::None, ""};

TEST_F(NavigationTest, TabAndArrowsFollowTabStopsAndGroups) {
    struct Step {
        Key key;
        USHORT focus;
    };
    // The steps build on each other: each key starts from the focus the previous one left.
    // Inserting a step shifts the expectations of those after it.
    const Step steps[] = {
        {kTab, 11},     {kTab, 12},
        {kTab, 15},                  // past the disabled item, the label, the hidden one
        {kTab, 10},                  // round to the first tab stop
        {kBackTab, 15}, {kLeft, 15}, // 15's group has no other visible item
        {kBackTab, 12}, {kDown, 11}, // the group wraps, past the disabled 13
        {kUp, 12},      {kBackTab, 11},
        {kBackTab, 10},
    };
    const HWND dlg = open(10);
    // Three characters give the last check something to select: the range 0 to 3, start in the low
    // word and end in the high word.
    WinSetDlgItemText(dlg, 10, "abc");
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(focus_id(), s.focus) << "after key " << s.key.vk;
    }
    // Reached by Shift+Tab, the entry field offers its whole text.
    EXPECT_EQ(ULONGFROMMR(WinSendDlgItemMsg(dlg, 10, EM_QUERYSEL, nullptr, nullptr)),
              MAKEULONG(0, 3));
    // Moving the focus over buttons must not press them, so no COMMAND line may appear.
    EXPECT_TRUE(std::none_of(events().begin(), events().end(),
                             [](const std::string& e) { return e.starts_with("COMMAND"); }));
}

TEST_F(NavigationTest, EnterEscAndMnemonicsChooseItems) {
    struct Case {
        const char* name;
        USHORT start;
        Key key;
        std::vector<std::string> expected;
    };
    // Character keys have key code 0 and act through their text. "H" finds "~Help", so case does
    // not count. A mnemonic on a button first moves the focus and then presses it, hence two log
    // lines, while Enter on the default button leaves the focus in the entry field and logs the
    // command alone. The label has nothing to press, so "l" passes the focus from 14 on to 15.
    const Case cases[] = {
        {"Enter presses the default button", 10, kEnter, {"COMMAND 11"}},
        {"Enter presses the focused push button", 12, kEnter, {"COMMAND 12"}},
        {"Esc is Cancel", 10, kEsc, {"COMMAND 2"}},
        {"a plain letter is typed into an entry field", 10, {0, Modifiers::None, "c"}, {}},
        {"Alt+letter presses from an entry field",
         10,
         {0, Modifiers::Alt, "c"},
         {"focus 12", "COMMAND 12"}},
        {"a plain letter presses from a button",
         11,
         {0, Modifiers::None, "H"},
         {"focus 15", "COMMAND 15"}},
        {"a label's mnemonic goes to the next tab item",
         11,
         {0, Modifiers::None, "l"},
         {"focus 15"}},
        {"a disabled item's mnemonic does nothing", 11, {0, Modifiers::None, "o"}, {}},
        {"an unknown mnemonic does nothing", 11, {0, Modifiers::None, "x"}, {}},
    };
    for (const Case& c : cases) {
        const HWND dlg = open(c.start);
        press(c.key);
        EXPECT_EQ(events(), c.expected) << c.name;
        char typed[8]{};
        WinQueryDlgItemText(dlg, 10, sizeof typed, typed);
        // The condition holds for one row, the plain "c" typed with the focus in the entry field.
        // Alt+c is ruled out by its modifier, Enter and Esc by their key codes, and the other rows
        // by starting on button 11. Everywhere else the field must stay empty.
        EXPECT_STREQ(typed,
                     c.key.mods == Modifiers::None && c.start == 10 && c.key.vk == 0 ? "c" : "")
            << c.name;
        // Each case gets a new dialog, so typed text and focus do not carry over to the next.
        WinDestroyWindow(dlg);
    }
}

// The focus starts on entry field 10, the first tab stop, and button 11 lacks BS_DEFAULT, so Enter
// finds nothing to press.
TEST_F(NavigationTest, EnterWithoutDefaultOrFocusedButtonDoesNothing) {
    const DLGITEM items[] = {
        {WC_ENTRYFIELD, 10, "", 4, 20, 100, 10, kVis | WS_TABSTOP | WS_GROUP},
        {WC_BUTTON, 11, "OK", 4, 4, 30, 12, kVis | WS_TABSTOP | WS_GROUP},
    };
    const DLGTEMPLATE dlgt{101, "T", kVis, 0, 0, 0, 120, 40, items, std::size(items)};
    WinCreateDlg(HWND_DESKTOP, NULLHANDLE, logging_dlg_proc, &dlgt, nullptr);
    pump();
    events().clear();
    press(kEnter);
    EXPECT_TRUE(events().empty());
}

} // namespace
} // namespace pm::testing

namespace pm::testing {
namespace {

// A spin button's focus lies on its entry field, a child of the item: the dialog still
// knows which item has it, and the spin keeps its own Up and Down keys.
TEST_F(NavigationTest, SpinButtonTakesPartThroughItsEntryField) {
    const DLGITEM items[] = {
        {WC_SPINBUTTON, 557, "", 6, 21, 50, 12,
         kVis | WS_TABSTOP | SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTLEFT},
        {WC_BUTTON, 51, "~OK", 5, 4, 40, 14, kVis | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT},
        {WC_BUTTON, 52, "~Cancel", 45, 4, 40, 14, kVis | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON},
        {WC_STATIC, 103, "Line", 62, 23, 24, 8,
         kVis | WS_GROUP | SS_TEXT | DT_LEFT | DT_TOP | DT_MNEMONIC},
    };
    const DLGTEMPLATE dlgt{550, "GOTO LINE", kVis | FS_BORDER, FCF_TITLEBAR | FCF_SYSMENU, 9, 7, 90,
                           38,  items,       std::size(items)};
    const HWND dlg = WinCreateDlg(HWND_DESKTOP, NULLHANDLE, logging_dlg_proc, &dlgt, nullptr);
    const HWND spin = WinWindowFromID(dlg, 557);
    // The upper limit comes first, then the lower: the value runs from 1 to 10.
    WinSendMsg(spin, SPBM_SETLIMITS, MPFROMLONG(10), MPFROMLONG(1));
    WinSendMsg(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(1), nullptr);
    pump();
    // The focus window is the inner entry field, so its parent is compared with the spin button.
    EXPECT_EQ(WinQueryWindow(WinQueryFocus(HWND_DESKTOP), QW_PARENT), spin);
    // Reads the value as a number: a buffer size of 0 says that the pointer leads to a LONG.
    // SPBQ_DONOTUPDATE keeps the query from changing what the spin button holds.
    auto value = [&] {
        LONG v = 0;
        WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
        return v;
    };
    // Up takes the value from 1 to 2 and the focus stays. On the buttons of the other dialog the
    // same key moves the focus within the group.
    press(VK_UP);
    EXPECT_EQ(value(), 2);
    EXPECT_EQ(WinQueryWindow(WinQueryFocus(HWND_DESKTOP), QW_PARENT), spin);
    // One Tab must leave the whole spin button, not stop at another part of it, and Shift+Tab must
    // come back to its inner field.
    press(VK_TAB);
    EXPECT_EQ(focus_id(), 51);
    press(VK_TAB, Modifiers::Shift);
    EXPECT_EQ(WinQueryWindow(WinQueryFocus(HWND_DESKTOP), QW_PARENT), spin);
    events().clear();
    // With the focus inside the spin button, Enter still reaches the dialog and presses default
    // button 51.
    press(kEnter);
    EXPECT_EQ(events(), std::vector<std::string>{"COMMAND 51"});
}

} // namespace
} // namespace pm::testing
