// Menu mode by mouse and keyboard as message sequences: what the owner hears, which menus
// show, and where the focus goes back to.
#include "menu_fixture.h"

#include <functional>

namespace pm::testing {
namespace {

// Drives menu mode with mouse and keys and compares the exact sequence of messages the client
// hears, along with the pull-downs left showing. Most tests hand run() a list of steps; each step
// acts on the state the previous one left, so their order matters. run() pumps after each action
// and reads the log through menu_events(), which empties it, so a step is checked against its own
// messages only. The small constexpr functions build the expected events, and the tests then check
// where focus, capture and activation ended up.
class MenuMode : public MenuSession {
protected:
    // Both lists are complete: an extra, missing or reordered message fails the step, and so does
    // a pull-down shown but not listed.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<MenuEvent> heard;
        std::vector<USHORT> showing; // the ids of the pull-downs shown afterwards
    };

    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act();
            pump();
            EXPECT_EQ(menu_events(), step.heard);
            EXPECT_EQ(showing(), step.showing);
        }
    }

    // Ids come out in the fixed order of this loop, not the order of opening, so expected lists
    // must follow it: File comes before More.
    std::vector<USHORT> showing() const {
        std::vector<USHORT> ids;
        for (USHORT id : {kFileMenu, kMoreMenu, kEditMenu, kHelpMenu})
            if (WinIsWindowVisible(submenu(id)))
                ids.push_back(id);
        return ids;
    }

    void click(Point p) { host_.click(p); }
    void key(int vk, std::string text = {}) { host_.key(vk, Modifiers::None, std::move(text)); }
    // The steps call title() and item() inside their lambdas, so a position is asked for when the
    // step runs, after earlier steps have opened the menu.
    Point title(USHORT id) const { return item_point(bar(), id); }
    Point item(USHORT menu, USHORT id) const { return item_point(submenu(menu), id); }
};

// The action bar's own WM_INITMENU and WM_MENUEND carry its window id, so they frame a whole run
// of menu mode.
constexpr USHORT kBar = FID_MENU;
constexpr MenuEvent init(USHORT id) {
    return {WM_INITMENU, id, 0};
}
// FALSE means the item was only highlighted; chosen() builds the same message with TRUE.
constexpr MenuEvent select(USHORT id) {
    return {WM_MENUSELECT, id, FALSE};
}
constexpr MenuEvent chosen(USHORT id) {
    return {WM_MENUSELECT, id, TRUE};
}
constexpr MenuEvent end(USHORT id) {
    return {WM_MENUEND, id, 0};
}
constexpr MenuEvent command(USHORT id, USHORT source = CMDSRC_MENU) {
    return {WM_COMMAND, id, source};
}

TEST_F(MenuMode, ClickClickChoosesAnItem) {
    // Switching titles ends the File menu before Edit is selected, with no end(kBar) because menu
    // mode goes on. On a choice the menus end from the innermost out, and the command comes last,
    // once menu mode is over.
    run({
        {"click on a title opens its pull-down",
         [&] { click(title(kFileMenu)); },
         {init(kBar), select(kFileMenu), init(kFileMenu)},
         {kFileMenu}},
        {"moving onto the next title switches pull-downs",
         [&] { host_.move_mouse(title(kEditMenu)); },
         {end(kFileMenu), select(kEditMenu), init(kEditMenu)},
         {kEditMenu}},
        {"a click on an item chooses it",
         [&] { click(item(kEditMenu, kCut)); },
         {select(kCut), chosen(kCut), end(kEditMenu), end(kBar), command(kCut)},
         {}},
    });
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
    // The mouse must be free again after a choice, or later clicks would still go to the menus.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_);
}

TEST_F(MenuMode, PressDragReleaseThroughACascade) {
    // The button stays down from the first step to the last, so highlighting follows the drag and
    // only the release chooses. Three menus are open by then, and they end in the order More,
    // File, bar.
    run({
        {"press on a title",
         [&] {
             // The pointer is put on the title first, so that the button goes down there.
             host_.move_mouse(title(kFileMenu));
             host_.press_button();
         },
         {init(kBar), select(kFileMenu), init(kFileMenu)},
         {kFileMenu}},
        {"drag onto the cascade's item opens it",
         [&] { host_.move_mouse(item(kFileMenu, kMoreMenu)); },
         {select(kMoreMenu), init(kMoreMenu)},
         {kFileMenu, kMoreMenu}},
        {"drag into the cascade",
         [&] { host_.move_mouse(item(kMoreMenu, kDeeper)); },
         {select(kDeeper)},
         {kFileMenu, kMoreMenu}},
        {"release chooses",
         [&] { host_.release_button(); },
         {chosen(kDeeper), end(kMoreMenu), end(kFileMenu), end(kBar),
          command(kDeeper, CMDSRC_MENU)},
         {}},
    });
}

TEST_F(MenuMode, DisabledItemsSeparatorsAndOutsideClicks) {
    // A click on a disabled item gives its WM_MENUSELECT with FALSE but none with TRUE, and the
    // pull-down stays open. The two ways of leaving here, the open title and the client area, both
    // end the pull-down and then the bar, without a command.
    run({
        {"open",
         [&] { click(title(kFileMenu)); },
         {init(kBar), select(kFileMenu), init(kFileMenu)},
         {kFileMenu}},
        {"a disabled item is highlighted but not chosen",
         [&] { click(item(kFileMenu, kDisabled)); },
         {select(kDisabled)},
         {kFileMenu}},
        {"a second click on the open title closes it",
         [&] { click(title(kFileMenu)); },
         {end(kFileMenu), end(kBar)},
         {}},
        {"reopen",
         [&] { click(title(kHelpMenu)); },
         {init(kBar), select(kHelpMenu), init(kHelpMenu)},
         {kHelpMenu}},
        {"a click outside every menu ends menu mode",
         [&] { click(on_screen(client_, 50, 50)); },
         {end(kHelpMenu), end(kBar)},
         {}},
    });
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
    EXPECT_TRUE(received(WM_BUTTON1DOWN).empty()) << "the dismissing click goes nowhere";
}

TEST_F(MenuMode, ARightClickOutsideEndsMenuModeAndAsksForTheContextMenuThere) {
    click(title(kFileMenu));
    pump();
    // The result is dropped on purpose: it removes the messages of opening, so the comparison
    // below sees only the two ends.
    menu_events();
    host_.click(on_screen(client_, 40, 30), MouseButton::Right);
    pump();
    // Copied before menu_events() empties the log, or the WM_CONTEXTMENU would be lost.
    const std::vector<Received> asked = received(WM_CONTEXTMENU);
    EXPECT_EQ(menu_events(), (std::vector<MenuEvent>{end(kFileMenu), end(kBar)}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].hwnd, client_);
    // The click was made at desktop coordinates worked out from (40, 30) in the client, and the
    // message gives the point back relative to the client.
    EXPECT_EQ(SHORT1FROMMP(asked[0].mp1), 40);
    EXPECT_EQ(SHORT2FROMMP(asked[0].mp1), 30);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
}

TEST_F(MenuMode, AClickSoonAfterTheMenuClosedStillOpensIt) {
    // The bar then gets the second press as a double click.
    click(title(kFileMenu));
    key(VK_ESC);
    key(VK_ESC);
    pump();
    // The pull-down must be closed at this point, since a click on an open title closes it and the
    // check below would fail for the wrong reason.
    ASSERT_EQ(showing(), std::vector<USHORT>{});
    click(title(kFileMenu));
    pump();
    EXPECT_EQ(showing(), std::vector<USHORT>{kFileMenu});
}

TEST_F(MenuMode, KeyboardWalksTheMenus) {
    // Moving by keyboard to another title also selects the first item of its pull-down, such as
    // kUndo, which moving by mouse does not. Mnemonics ignore case: "X" finds "E~xit". Esc closes
    // one level at a time, and Enter on a title that is still selected sends no second init(kBar),
    // because menu mode never ended.
    run({
        {"menu mode by keyboard selects the first title",
         [&] { WinSendMsg(bar(), MM_STARTMENUMODE, MPFROM2SHORT(FALSE, FALSE), nullptr); },
         {init(kBar), select(kFileMenu)},
         {}},
        {"Down opens its pull-down on the first item",
         [&] { key(VK_DOWN); },
         {init(kFileMenu), select(kNew)},
         {kFileMenu}},
        {"Up goes round to the last item", [&] { key(VK_UP); }, {select(kExit)}, {kFileMenu}},
        {"Up again passes over nothing but separators",
         [&] {
             // From Exit the four presses stop on More, Disabled, Checked and Open. The disabled
             // item is a stop like the others, while the separator between Checked and Open is
             // passed over without a message.
             key(VK_UP);
             key(VK_UP);
             key(VK_UP);
             key(VK_UP);
         },
         {select(kMoreMenu), select(kDisabled), select(kChecked), select(kOpen)},
         {kFileMenu}},
        {"Home and End",
         [&] {
             key(VK_END);
             key(VK_HOME);
         },
         {select(kExit), select(kNew)},
         {kFileMenu}},
        {"Right moves to the next title's pull-down",
         [&] { key(VK_RIGHT); },
         {end(kFileMenu), select(kEditMenu), init(kEditMenu), select(kUndo)},
         {kEditMenu}},
        {"Left goes back",
         [&] { key(VK_LEFT); },
         {end(kEditMenu), select(kFileMenu), init(kFileMenu), select(kNew)},
         {kFileMenu}},
        {"a mnemonic opens a cascade",
         [&] { key(0, "m"); },
         {select(kMoreMenu), init(kMoreMenu), select(kDeep)},
         {kFileMenu, kMoreMenu}},
        {"Esc goes back one level", [&] { key(VK_ESC); }, {end(kMoreMenu)}, {kFileMenu}},
        {"Esc closes the pull-down, the title stays selected",
         [&] { key(VK_ESC); },
         {end(kFileMenu)},
         {}},
        {"Enter on the title opens it again",
         [&] { key(VK_NEWLINE); },
         {init(kFileMenu), select(kNew)},
         {kFileMenu}},
        {"a mnemonic chooses a command; the later \"~\" is no mnemonic",
         [&] { key(0, "X"); },
         {select(kExit), chosen(kExit), end(kFileMenu), end(kBar), command(kExit, CMDSRC_MENU)},
         {}},
    });
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
}

TEST_F(MenuMode, EscapeAtTheTopEndsMenuModeAndTheFocusReturns) {
    // With TRUE as the first value the File pull-down opens at once; the keyboard test above
    // passes FALSE and gets only a selected title.
    WinSendMsg(bar(), MM_STARTMENUMODE, MPFROM2SHORT(TRUE, FALSE), nullptr);
    pump();
    EXPECT_EQ(showing(), (std::vector<USHORT>{kFileMenu}));
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), client_) << "the menus have the keyboard";
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_) << "the frame stays active";
    key(VK_ESC);
    key(VK_ESC);
    pump();
    EXPECT_EQ(showing(), std::vector<USHORT>{});
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
    // Nothing has emptied the log since the test began, so this covers the whole run of menu mode.
    EXPECT_TRUE(received(WM_COMMAND).empty());
}

TEST_F(MenuMode, EndMenuModeFromOutsideAndActivationElsewhere) {
    click(title(kFileMenu));
    pump();
    // During menu mode the focus window belongs to the menus, so the message is sent there rather
    // than to the bar.
    WinSendMsg(WinQueryFocus(HWND_DESKTOP), MM_ENDMENUMODE, MPFROMSHORT(TRUE), nullptr);
    pump();
    EXPECT_EQ(showing(), std::vector<USHORT>{});
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);

    click(title(kEditMenu));
    pump();
    // A second top-level window, not owned by the frame, so activating it takes activation away
    // from the frame and its menus.
    const HWND other = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "", WS_VISIBLE, 0, 0, 50, 50,
                                       NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    WinSetActiveWindow(HWND_DESKTOP, other);
    pump();
    EXPECT_EQ(showing(), std::vector<USHORT>{});
    // Unlike the other ways out, menu mode must not hand the focus back to the client here, as
    // that would make the frame active again.
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), other) << "the focus stays where it went";
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);

    // Another program's window made active by the user closes the menus too.
    WinSetActiveWindow(HWND_DESKTOP, frame_);
    click(title(kFileMenu));
    pump();
    // Without this check the last expectations could pass even if the menu had never opened.
    ASSERT_EQ(showing(), std::vector<USHORT>{kFileMenu});
    // The host reports that the frame lost activation, and no window of this program gains it, so
    // the active window becomes NULLHANDLE.
    host_.activate_window(frame_, false);
    pump();
    EXPECT_EQ(showing(), std::vector<USHORT>{});
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), NULLHANDLE);
}

} // namespace
} // namespace pm::testing
