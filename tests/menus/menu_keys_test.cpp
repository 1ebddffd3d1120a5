// Keys through the real loop before the focus window sees them: the frame's accelerators
// become commands for its client, the menus' keys start menu mode, and the rest reach the
// focus window untouched.
#include "menu_fixture.h"

#include <functional>

namespace pm::testing {
namespace {

// Sends keys through the host and checks where each one ends up: as a command from this
// accelerator table, as the start of menu mode, or as a WM_CHAR in the focus window. The fixture
// gives the frame the table and puts the focus on view_, a child of the client, so a test can see
// the focus leave for the menus and come back. view_keys() and commands() read the same message
// log, and commands() empties it, so view_keys() has to be called first.
const ACCEL kAccels[] = {
    {AF_VIRTUALKEY | AF_CONTROL, VK_INSERT, 154},
    {AF_VIRTUALKEY | AF_SHIFT, VK_INSERT, 155},
    {AF_VIRTUALKEY | AF_SHIFT, VK_DELETE, 153},
    {AF_CHAR | AF_CONTROL, '1', 101},
    {AF_CHAR | AF_CONTROL, '0', 110},
};
const PMACCELTABLE kTable = PmAccelTableOf(437, kAccels);

class MenuKeys : public MenuSession {
protected:
    MenuKeys() {
        PmRegisterResource(NULLHANDLE, kMainMenu, &kTable);
        // A frame made now holds the table; the fixture's frame was made before it existed.
        WinSetAccelTable(hab_, WinLoadAccelTable(hab_, NULLHANDLE, kMainMenu), frame_);
        // A window below the client takes the focus, so keys that reach it can be told from
        // commands, which go to the client.
        view_ = WinCreateWindow(client_, kRecorderClass, "", WS_VISIBLE, 0, 0, 100, 100, client_,
                                HWND_TOP, 1, nullptr, nullptr);
        WinSetFocus(HWND_DESKTOP, view_);
        pump();
        received().clear();
    }

    // Both the press and the release are queued before the pump. The release matters for Alt,
    // which counts as a lone Alt only if no other key went down before it came up.
    void press(int vk, Modifiers mods, std::string text, int scan) {
        host_.press_key(vk, mods, std::move(text), scan);
        host_.release_key(vk, mods, scan);
        pump();
    }
    // The key presses the focus window received (not their releases).
    std::vector<USHORT> view_keys() const {
        std::vector<USHORT> keys;
        // A key without a virtual key code is reported by its character: a plain 1 has vk 0 and
        // gives '1', while Del gives VK_DELETE.
        for (const Received& r : received(WM_CHAR))
            if (r.hwnd == view_ && !(CHARMSG_FS(r.mp1) & KC_KEYUP))
                keys.push_back(CHARMSG_VKEY(r.mp2) ? CHARMSG_VKEY(r.mp2) : CHARMSG_CHR(r.mp2));
        return keys;
    }
    std::vector<MenuEvent> commands() {
        std::vector<MenuEvent> out;
        // The call to menu_events() discards the log, including the key messages that view_keys()
        // looks for.
        for (const MenuEvent& e : menu_events())
            if (e.msg == WM_COMMAND)
                out.push_back(e);
        return out;
    }
    bool pulled_down(USHORT id) const { return WinIsWindowVisible(submenu(id)); }

    HWND view_ = NULLHANDLE;
};

// One key press and its only permitted result; a row sets either command or view_key and leaves
// the other 0. A vk of 0 means a character key, known by its text and scan code.
struct KeyCase {
    const char* name;
    int vk;
    Modifiers mods;
    const char* text;
    int scan;
    int command;     // the command the client gets, or 0
    USHORT view_key; // what the focus window gets, or 0
};

constexpr Modifiers kCtrl = Modifiers::Ctrl, kShift = Modifiers::Shift, kAlt = Modifiers::Alt;

// The second row has no text, so only scan code 0x02 can lead to the '1' entry and command 101.
// Alt+Backspace is named in the Edit menu's text but is not in kAccels, so it must arrive at the
// focus window like any other key.
const KeyCase kKeys[] = {
    {"Ctrl+1", 0, kCtrl, "1", 0x02, 101, 0},
    {"Ctrl+1 where X11 gives no character", 0, kCtrl, "", 0x02, 101, 0},
    {"Ctrl+0", 0, kCtrl, "0", 0x0B, 110, 0},
    {"Shift+Ins", VK_INSERT, kShift, "", 0x68, 155, 0},
    {"Ctrl+Ins", VK_INSERT, kCtrl, "", 0x68, 154, 0},
    {"Shift+Del", VK_DELETE, kShift, "", 0x69, 153, 0},
    {"Alt+Backspace", VK_BACKSPACE, kAlt, "\b", 0x0E, 0, VK_BACKSPACE},
    {"Del", VK_DELETE, Modifiers::None, "", 0x69, 0, VK_DELETE},
    {"a plain 1", 0, Modifiers::None, "1", 0x02, 0, '1'},
};

TEST_F(MenuKeys, AcceleratorsBecomeCommandsAndOtherKeysReachTheFocusWindow) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.name);
        // Each row starts with an empty log, so a failure in one row does not spill into the next.
        received().clear();
        press(c.vk, c.mods, c.text, c.scan);
        const std::vector<MenuEvent> expected =
            c.command ? std::vector<MenuEvent>{{WM_COMMAND, USHORT(c.command), CMDSRC_ACCELERATOR}}
                      : std::vector<MenuEvent>{};
        // Taken before commands() below, which would leave no key messages to find.
        const std::vector<USHORT> keys = view_keys();
        EXPECT_EQ(commands(), expected);
        EXPECT_EQ(keys, c.view_key ? std::vector<USHORT>{c.view_key} : std::vector<USHORT>{});
    }
}

TEST_F(MenuKeys, F10AndALoneAltSelectTheFirstTitle) {
    press(VK_F10, Modifiers::None, "", 0x44);
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), view_);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar(), MM_QUERYSELITEMID, nullptr, nullptr)), kFileMenu);
    EXPECT_TRUE(view_keys().empty());
    // The same key toggles: the first F10 selected the File title without opening it, and this one
    // ends menu mode.
    press(VK_F10, Modifiers::None, "", 0x44);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), view_) << "F10 again leaves, the focus comes back";

    press(VK_ALT, kAlt, "", 0x38);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar(), MM_QUERYSELITEMID, nullptr, nullptr)), kFileMenu);
    press(VK_ALT, kAlt, "", 0x38);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), view_);

    // Alt held while another key goes down is no lone Alt.
    host_.press_key(VK_ALT, kAlt, "", 0x38);
    // Backspace goes down and up while Alt is held, so the final Alt release must not start menu
    // mode and the focus stays on view_.
    host_.press_key(VK_BACKSPACE, kAlt, "\b", 0x0E);
    host_.release_key(VK_BACKSPACE, kAlt, 0x0E);
    host_.release_key(VK_ALT, kAlt, 0x38);
    pump();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), view_);
}

TEST_F(MenuKeys, AltAndAMnemonicOpensThatPullDown) {
    press(0, kAlt, "e", 0x12);
    EXPECT_TRUE(pulled_down(kEditMenu));
    EXPECT_TRUE(view_keys().empty());
    // The first Esc closes the pull-down but leaves its title selected; the second ends menu mode
    // and gives the focus back.
    press(VK_ESC, Modifiers::None, "\x1b", 0x01);
    press(VK_ESC, Modifiers::None, "\x1b", 0x01);
    EXPECT_FALSE(pulled_down(kEditMenu));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), view_);
    press(0, kAlt, "", 0x21) /* Alt+F where the key gives no character */;
    EXPECT_TRUE(pulled_down(kFileMenu));
}

// As a keyboard gives them: Alt goes down, then the letter, and both come up again, Alt last.
// The releases whose presses menu mode never saw leave the pull-down open; a lone Alt that it
// saw go down and up ends it.
TEST_F(MenuKeys, AltsReleaseAfterAltAndALetterKeepsThePullDown) {
    host_.press_key(VK_ALT, kAlt, "", 0x38);
    host_.press_key(0, kAlt, "e", 0x12);
    host_.release_key(0, kAlt, 0x12);
    host_.release_key(VK_ALT, Modifiers::None, 0x38);
    pump();
    EXPECT_TRUE(pulled_down(kEditMenu));
    press(VK_ALT, kAlt, "", 0x38);
    EXPECT_FALSE(pulled_down(kEditMenu));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), view_);
}

TEST_F(MenuKeys, AltSpaceOpensTheSystemMenuAndAltF4Closes) {
    press(VK_SPACE, kAlt, " ", 0x39);
    bool shown = false;
    // The fixture has no id for the system menu, so it is recognised as a visible top-level window
    // owned by the frame.
    for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
        shown = shown || (WinIsWindowVisible(h) && WinQueryWindow(h, QW_OWNER) == frame_);
    EXPECT_TRUE(shown);
    press(VK_ESC, Modifiers::None, "\x1b", 0x01);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), view_);
    press(VK_F4, kAlt, "", 0x3E);
    EXPECT_EQ(received(WM_CLOSE).size(), 1u);
    // The log was not cleared during the test, so this covers Alt+Space, Esc and Alt+F4 together.
    EXPECT_TRUE(view_keys().empty());
}

} // namespace
} // namespace pm::testing
