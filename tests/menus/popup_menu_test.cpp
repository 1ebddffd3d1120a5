// Pop-up menus as programs show them: at a point of a child window, worked by button 1 and
// the keyboard, commands to the owner, and a menu loaded anew for every request not leaking.
#include "menu_fixture.h"

namespace pm::testing {
namespace {

// Shows pop-up menus, feeds them mouse and keyboard input, and checks visibility, selection,
// focus, window counts and the messages the owner gets. Input given to host_ takes effect when
// pump() runs the loop, so the tests go in steps of input, pump and check. Ending a menu only
// hides its window; a later WinLoadMenu is what clears old ones away, and the lifetime tests rest
// on that difference. Tests that use one handle repeatedly or expect a failure call WinLoadMenu
// and WinPopupMenu themselves instead of going through popup_at.
constexpr ULONG kProgramFlags = PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD;

class PopupMenu : public MenuSession {
protected:
    // Loads the pop-up anew and shows it at (x, y) of `parent`, as the program does.
    HWND popup_at(HWND parent, LONG x, LONG y, ULONG fs = kProgramFlags) {
        const HWND menu = WinLoadMenu(client_, NULLHANDLE, kPopupMenu);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return void and cannot stand in a
        // function that returns a handle; a failure is recorded and the test goes on.
        EXPECT_TRUE(WinPopupMenu(parent, client_, menu, x, y, 0, fs));
        pump();
        return menu;
    }
    SWP pos(HWND hwnd) const {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        return swp;
    }
    USHORT selected(HWND menu) const {
        // The unsigned cast matches the USHORT(MIT_NONE) the callers compare with; a negative
        // SHORT would not equal it after integer promotion.
        return USHORT(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, nullptr, nullptr)));
    }
};

TEST_F(PopupMenu, OpensAtAPointOfAChildWindowAndSendsItsCommandToTheOwner) {
    // The parent gives the coordinates (a child of the client here); the owner the messages.
    const HWND child = WinCreateWindow(client_, kRecorderClass, "", WS_VISIBLE, 30, 20, 100, 40,
                                       client_, HWND_TOP, 7, nullptr, nullptr);
    const HWND menu = popup_at(child, 10, 5);
    EXPECT_TRUE(WinIsWindowVisible(menu));
    // Only the position is relative to `child`: the shown menu is a child of the desktop, so the
    // child's 100 by 40 area does not clip it. The real desktop handle is queried because
    // HWND_DESKTOP is only a symbolic constant.
    EXPECT_EQ(WinQueryWindow(menu, QW_PARENT), WinQueryDesktopWindow(hab_, 0));
    const Point at = on_screen(child, 10, 5);
    EXPECT_EQ(pos(menu).x, at.x);
    EXPECT_EQ(pos(menu).y, at.y);
    EXPECT_EQ(selected(menu), USHORT(MIT_NONE)) << "no item preselected";
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_);
    EXPECT_EQ(menu_events(), (std::vector<MenuEvent>{{WM_INITMENU, USHORT(kPopupMenu), 0}}));

    host_.click(item_point(menu, kPaste));
    pump();
    EXPECT_FALSE(WinIsWindowVisible(menu));
    // The WM_INITMENU checked above is not in this list, which holds only what came since. The
    // order matters: the item is first selected (FALSE), then chosen (TRUE), the menu ends, and
    // only then does the command arrive.
    EXPECT_EQ(menu_events(), (std::vector<MenuEvent>{{WM_MENUSELECT, kPaste, FALSE},
                                                     {WM_MENUSELECT, kPaste, TRUE},
                                                     {WM_MENUEND, USHORT(kPopupMenu), 0},
                                                     {WM_COMMAND, kPaste, CMDSRC_MENU}}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
}

TEST_F(PopupMenu, KeyboardWorksItOnlyWithPuKeyboard) {
    const HWND menu = popup_at(HWND_DESKTOP, 300, 300);
    // The menu opens with no selection, so the first Down only enters it and the second reaches
    // kPaste.
    host_.key(VK_DOWN);
    host_.key(VK_DOWN);
    pump();
    EXPECT_EQ(selected(menu), kPaste);
    host_.key(VK_DOWN);
    pump();
    EXPECT_EQ(selected(menu), kFindAgain) << "the separator is passed over";
    host_.key(VK_NEWLINE);
    pump();
    EXPECT_EQ(received(WM_COMMAND).size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(received(WM_COMMAND)[0].mp1), kFindAgain);

    const HWND mouse_only = popup_at(HWND_DESKTOP, 300, 300, PU_MOUSEBUTTON1);
    host_.key(VK_DOWN);
    pump();
    EXPECT_EQ(selected(mouse_only), USHORT(MIT_NONE));
    host_.key(VK_ESC);
    pump();
    EXPECT_FALSE(WinIsWindowVisible(mouse_only)) << "Esc always leaves";
}

// Typing an item's mnemonic chooses it: the character after the first "~" that does not start a
// "~~", which shows one tilde and marks nothing.
TEST_F(PopupMenu, TypingAMnemonicChoosesItsItemAndADoubleTildeMarksNothing) {
    // Pairs are skipped from the left: "Home~~page" has no single tilde left, "a~~b ~Cut" marks
    // the C, and in "~~~Tilde" the first two form the pair and the third marks the T. The tables
    // are static because registration is given their address.
    static const PMMENUENTRY items[] = {
        {41, "Home~~page", MIS_TEXT, 0, nullptr},
        {42, "a~~b ~Cut", MIS_TEXT, 0, nullptr},
        {43, "~~~Tilde", MIS_TEXT, 0, nullptr},
    };
    static const PMMENU tildes = PmMenuOf(items);
    constexpr ULONG kTildeMenu = 0x7701;
    ASSERT_TRUE(PmRegisterResource(NULLHANDLE, kTildeMenu, &tildes));
    struct Case {
        const char* typed;
        USHORT command; // 0: none, the menu stays up
    };
    // "p" and "b" follow a pair and must choose nothing; "c" and "C" show that case does not
    // matter.
    const Case cases[] = {{"~", 0}, {"p", 0}, {"b", 0}, {"c", 42}, {"C", 42}, {"t", 43}};
    for (const Case& c : cases) {
        const HWND menu = WinLoadMenu(client_, NULLHANDLE, kTildeMenu);
        ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, client_, menu, 300, 300, 0, kProgramFlags));
        pump();
        // Drops what earlier rounds and the opening left behind, so the commands counted below
        // come from this keystroke alone.
        received().clear();
        host_.type(c.typed);
        pump();
        std::vector<USHORT> commands;
        for (const Received& r : received(WM_COMMAND))
            commands.push_back(USHORT(SHORT1FROMMP(r.mp1)));
        EXPECT_EQ(commands, c.command ? std::vector<USHORT>{c.command} : std::vector<USHORT>{})
            << c.typed;
        EXPECT_EQ(WinIsWindowVisible(menu), c.command ? FALSE : TRUE) << c.typed;
        // Takes down the menu that a case without a command leaves up, before the next round loads
        // another.
        host_.key(VK_ESC);
        pump();
    }
}

TEST_F(PopupMenu, OnlyTheButtonsItNamesChooseButAnyClickOutsideEndsIt) {
    const HWND menu = popup_at(HWND_DESKTOP, 300, 300);
    // kProgramFlags names button 1 only, so a right click on an item neither chooses it nor closes
    // the menu.
    host_.click(item_point(menu, kCopy), MouseButton::Right);
    pump();
    EXPECT_TRUE(WinIsWindowVisible(menu));
    EXPECT_TRUE(received(WM_COMMAND).empty());
    host_.click({10, 10}, MouseButton::Right);
    pump();
    EXPECT_FALSE(WinIsWindowVisible(menu));
    EXPECT_TRUE(received(WM_COMMAND).empty());
}

TEST_F(PopupMenu, AConstrainedPopupStaysOnTheScreenAtEveryEdge) {
    const Size screen = host_.screen_size();
    struct Edge {
        const char* name;
        LONG x, y;
    };
    // A menu extends right and up from its point. The left and bottom points are therefore off the
    // screen themselves, while the right and top ones lie 5 pixels inside, where any larger menu
    // would cross the edge.
    const Edge edges[] = {{"left", -50, 300},
                          {"right", screen.width - 5, 300},
                          {"bottom", 300, -60},
                          {"top", 300, screen.height - 5}};
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.name);
        const HWND menu = popup_at(HWND_DESKTOP, e.x, e.y);
        const SWP swp = pos(menu);
        EXPECT_GE(swp.x, 0);
        EXPECT_GE(swp.y, 0);
        EXPECT_LE(swp.x + swp.cx, screen.width);
        EXPECT_LE(swp.y + swp.cy, screen.height);
        host_.key(VK_ESC);
        pump();
    }
}

TEST_F(PopupMenu, AThousandPopupsLoadedAnewLeaveOneWindow) {
    // The frame's own windows, its pull-downs and the first pop-up.
    popup_at(HWND_DESKTOP, 300, 300);
    host_.key(VK_ESC);
    pump();
    // Counted after Esc, when the first pop-up is hidden but still exists. Each later load must
    // replace that one window, so the total stays level.
    const int after_first = top_level_windows();
    for (int i = 0; i < 1000; ++i) {
        popup_at(HWND_DESKTOP, 300, 300);
        host_.key(VK_ESC);
        pump();
    }
    EXPECT_EQ(top_level_windows(), after_first);
    EXPECT_EQ(int(host_.windows_top_first().size()), after_first)
        << "the host was told of every end";
}

TEST_F(PopupMenu, APopupWhoseOwnerIsGoneGoesWithTheNextLoad) {
    const HWND child = WinCreateWindow(client_, kRecorderClass, "", WS_VISIBLE, 0, 0, 10, 10,
                                       client_, HWND_TOP, 7, nullptr, nullptr);
    const HWND orphan = WinLoadMenu(child, NULLHANDLE, kPopupMenu);
    WinDestroyWindow(child);
    // Destroying the owner does not take the menu along; the next load does, even though it is
    // made for a different owner.
    EXPECT_TRUE(WinIsWindow(hab_, orphan));
    WinLoadMenu(client_, NULLHANDLE, kPopupMenu);
    EXPECT_FALSE(WinIsWindow(hab_, orphan));
}

TEST_F(PopupMenu, APopupKeptByTheProgramShowsAgain) {
    const HWND menu = WinLoadMenu(client_, NULLHANDLE, kPopupMenu);
    // Nothing is loaded between rounds, so the same handle must survive each Esc and open again.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, client_, menu, 300, 300, 0, kProgramFlags));
        pump();
        EXPECT_TRUE(WinIsWindowVisible(menu));
        host_.key(VK_ESC);
        pump();
    }
    EXPECT_TRUE(WinIsWindow(hab_, menu));
}

TEST_F(PopupMenu, APopupEndsTheActionBarsMenuMode) {
    host_.click(item_point(bar(), kFileMenu));
    pump();
    // Must hold first, or the check that the pop-up closes this pull-down would pass without
    // proving anything.
    ASSERT_TRUE(WinIsWindowVisible(submenu(kFileMenu)));
    const HWND menu = popup_at(HWND_DESKTOP, 300, 300);
    EXPECT_FALSE(WinIsWindowVisible(submenu(kFileMenu)));
    EXPECT_TRUE(WinIsWindowVisible(menu));
    host_.key(VK_ESC);
    pump();
    // Focus returns to the client, not to the action bar whose menu mode was cut short.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
}

TEST_F(PopupMenu, BadArgumentsFail) {
    const HWND menu = WinLoadMenu(client_, NULLHANDLE, kPopupMenu);
    // client_ is a valid window but not a menu, and is refused with the same error as a bad
    // handle.
    EXPECT_FALSE(WinPopupMenu(HWND_DESKTOP, client_, client_, 0, 0, 0, kProgramFlags));
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HWND);
    EXPECT_FALSE(WinPopupMenu(HWND_DESKTOP, 0x8765'4321, menu, 0, 0, 0, kProgramFlags));
    EXPECT_FALSE(WinIsWindowVisible(menu));
}

} // namespace
} // namespace pm::testing
