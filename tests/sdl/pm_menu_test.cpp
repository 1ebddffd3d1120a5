// Menus on the real desktop: the action bar by F10 and by a click, a pull-down's item chosen,
// a pop-up by the right button left with Esc, and the menus at twice the scale.
#include "pm_desktop_fixture.h"

#include "pm/pmmenu.h"
#include "screen_picture.h"

namespace corvane::test {
namespace {

// Drives real menus with keys and clicks sent by xdotool and checks them from both sides: pixels
// read from the X screen, and the command ids the client window receives. The fixture registers
// the menu resources, open_frame starts PM and shows a frame with the bar, and the tests turn menu
// rectangles into X positions to click or probe. The window procedure has no link to the fixture,
// so the two share state through commands() and last_popup(), which are reset before each test.
// Input takes effect while the message loop runs, so tests wait with run_until before they check a
// result.
constexpr USHORT kOpen = 101, kSave = 102, kCopy = 154, kPaste = 155;
const PMMENUENTRY aFile[] = {
    {kOpen, "~Open\bCtrl+O", MIS_TEXT, 0, nullptr},
    {kSave, "~Save", MIS_TEXT, 0, nullptr},
};
const PMMENU mnuFile = PmMenuOf(aFile);
// The id 100 belongs to the bar's item, not to the pull-down; file_menu() and the clicks on the
// bar look the item up by it.
const PMMENUENTRY aBar[] = {{100, "~File", MIS_TEXT | MIS_SUBMENU, 0, &mnuFile}};
const PMMENU mnuBar = PmMenuOf(aBar);
const PMMENUENTRY aPopup[] = {
    {kCopy, "~Copy", MIS_TEXT, 0, nullptr},
    {kPaste, "~Paste", MIS_TEXT, 0, nullptr},
};
const PMMENU mnuPopup = PmMenuOf(aPopup);

std::vector<USHORT>& commands() {
    static std::vector<USHORT> ids;
    return ids;
}
HWND& last_popup() {
    static HWND popup = NULLHANDLE;
    return popup;
}

// A program's client: white, its commands noted, its pop-up menu at the pointer.
MRESULT EXPENTRY menu_client(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_COMMAND: commands().push_back(USHORT(SHORT1FROMMP(mp1))); return nullptr;
    case WM_CONTEXTMENU: {
        // Stored before the menu is shown, so that a waiting test can pick up the handle and then
        // poll its visibility.
        last_popup() = WinLoadMenu(hwnd, NULLHANDLE, 11);
        POINTL at{};
        WinQueryPointerPos(HWND_DESKTOP, &at);
        WinPopupMenu(HWND_DESKTOP, hwnd, last_popup(), at.x, at.y, 0,
                     PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);
        // TRUE tells PM that the message was handled here.
        return MRFROMLONG(TRUE);
    }
    default: return pm::testing::white_client_proc(hwnd, msg, mp1, mp2);
    }
}

// Compared exactly with the pixel read, so a highlighted item does not count as shown.
constexpr std::uint32_t kMenuFace = 0xCCCCCC;

class PmMenuOnSdl : public PmDesktopTest {
protected:
    // PM is not started here, because each test passes its own scale to open_frame.
    void SetUp() override {
        PmDesktopTest::SetUp();
        commands().clear();
        last_popup() = NULLHANDLE;
        PmRegisterResource(NULLHANDLE, 10, &mnuBar);
        PmRegisterResource(NULLHANDLE, 11, &mnuPopup);
    }

    // A frame with the action bar at (100, 100), 400 x 300, shown, active and in front.
    bool open_frame(int scale = 1) {
        pm::sdl::SdlHostOptions options = test_options();
        options.scale = scale;
        start_pm(options);
        scale_ = scale;
        WinRegisterClass(hab_, "CorvaneMenuClient", menu_client, CS_SIZEREDRAW, 0);
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER;
        // The window style is 0, so the frame is created hidden and appears only with SWP_SHOW
        // below. The 10 is the resource id of the bar that FCF_MENU loads.
        frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "CorvaneMenuClient",
                                    "corvane-pm-menus", 0, NULLHANDLE, 10, &client_);
        WinSetWindowPos(frame_, HWND_TOP, 100, 100, 400, 300,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        run_for(Millis(50));
        const std::optional<xcb_window_t> window =
            probe_->find_window("corvane-pm-menus", kEventPatience);
        // Keys that xdotool sends without a window go to the X focus, so the focus must be on the
        // frame first.
        return window && probe_->xdotool({"windowfocus", "--sync", std::to_string(*window)});
    }

    // The bar's own record of item 100 gives the pull-down's handle; it stays NULLHANDLE if the
    // query fills nothing in.
    HWND file_menu() const {
        MENUITEM item{};
        WinSendMsg(WinWindowFromID(frame_, FID_MENU), MM_QUERYITEM, MPFROM2SHORT(100, FALSE),
                   MPFROMP(&item));
        return item.hwndSubMenu;
    }
    // A point of `window` (window coordinates) on the X screen.
    std::pair<int, int> on_x(HWND window, LONG x, LONG y) const {
        POINTL p{x, y};
        WinMapWindowPoints(window, HWND_DESKTOP, &p, 1);
        const LONG height = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        // PM counts rows up from the bottom, X down from the top, hence the flip before scaling.
        // With a PM height of 512 and scale 2, point (100, 100) becomes (200, 822), the top left
        // pixel of its 2 x 2 block.
        return {int(p.x) * scale_, int(height - 1 - p.y) * scale_};
    }
    std::pair<int, int> item_on_x(HWND menu, USHORT id) const {
        RECTL r{};
        WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        return on_x(menu, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
    }
    bool xdotool_click(std::pair<int, int> at, const char* button = "1") {
        // The --sync makes xdotool wait for the pointer to move before it clicks.
        return probe_->xdotool({"mousemove", "--sync", std::to_string(at.first),
                                std::to_string(at.second), "click", button});
    }
    // The X screen shows the menu's face at the middle of its item `id`'s left margin.
    bool shows_menu(HWND menu, USHORT id) {
        RECTL r{};
        WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        // Four units in from the left edge, the probe avoids the item's text, which would hide the
        // face colour.
        const auto [x, y] = on_x(menu, r.xLeft + 4, (r.yBottom + r.yTop) / 2);
        return probe_->pixel(x, y) == kMenuFace;
    }

    int scale_ = 1;
    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
};

TEST_F(PmMenuOnSdl, F10AndTheArrowsOpenThePullDownAndEnterChooses) {
    ASSERT_TRUE(open_frame());
    ASSERT_TRUE(probe_->xdotool({"key", "--delay", "30", "F10", "Down"}));
    // Open is selected (the highlight); Save shows the menu's face.
    ASSERT_TRUE(run_until(
        [&] { return WinIsWindowVisible(file_menu()) && shows_menu(file_menu(), kSave); }));
    // Down moves the selection from Open to Save, so Return must send 102.
    ASSERT_TRUE(probe_->xdotool({"key", "Down", "Return"}));
    ASSERT_TRUE(run_until([&] { return !commands().empty(); }));
    // Comparing the whole list also catches a command sent twice.
    EXPECT_EQ(commands(), std::vector<USHORT>{kSave});
    EXPECT_FALSE(WinIsWindowVisible(file_menu()));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
}

TEST_F(PmMenuOnSdl, AClickOpensThePullDownAndAClickChooses) {
    ASSERT_TRUE(open_frame());
    ASSERT_TRUE(xdotool_click(item_on_x(WinWindowFromID(frame_, FID_MENU), 100)));
    ASSERT_TRUE(run_until(
        [&] { return WinIsWindowVisible(file_menu()) && shows_menu(file_menu(), kOpen); }));
    ASSERT_TRUE(xdotool_click(item_on_x(file_menu(), kOpen)));
    ASSERT_TRUE(run_until([&] { return !commands().empty(); }));
    EXPECT_EQ(commands(), std::vector<USHORT>{kOpen});
}

TEST_F(PmMenuOnSdl, TheRightButtonOpensAPopupThatEscLeaves) {
    ASSERT_TRUE(open_frame());
    ASSERT_TRUE(xdotool_click(on_x(client_, 100, 100), "3"));
    HWND popup = NULLHANDLE;
    ASSERT_TRUE(run_until([&] {
        // The handle stays null until the client has handled WM_CONTEXTMENU, so it is read anew on
        // each pass and tested first.
        popup = last_popup();
        return popup && WinIsWindowVisible(popup) && shows_menu(popup, kCopy);
    }));
    ASSERT_TRUE(probe_->xdotool({"key", "Escape"}));
    ASSERT_TRUE(run_until([&] { return !WinIsWindowVisible(popup); }));
    // Gives a command wrongly sent by Esc time to arrive before the list is checked for being
    // empty.
    run_for(Millis(100));
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
}

TEST_F(PmMenuOnSdl, MenusScaleWithTheHost) {
    ASSERT_TRUE(open_frame(2));
    ASSERT_TRUE(xdotool_click(item_on_x(WinWindowFromID(frame_, FID_MENU), 100)));
    ASSERT_TRUE(run_until(
        [&] { return WinIsWindowVisible(file_menu()) && shows_menu(file_menu(), kSave); }));
    // Twice as big on the X screen: both scaled corners of an item show the menu.
    RECTL r{};
    WinSendMsg(file_menu(), MM_QUERYITEMRECT, MPFROM2SHORT(kSave, FALSE), MPFROMP(&r));
    const auto [x, y] = on_x(file_menu(), r.xLeft + 2, r.yBottom + 1);
    // At scale 2, (x, y) is the top left pixel of the point's block and (x + 1, y + 1) its bottom
    // right.
    EXPECT_EQ(probe_->pixel(x + 1, y + 1), kMenuFace);
    // The click tests the opposite direction: a scaled X position must map back to the Save item.
    ASSERT_TRUE(xdotool_click(item_on_x(file_menu(), kSave)));
    ASSERT_TRUE(run_until([&] { return !commands().empty(); }));
    EXPECT_EQ(commands(), std::vector<USHORT>{kSave});
}

} // namespace
} // namespace corvane::test
