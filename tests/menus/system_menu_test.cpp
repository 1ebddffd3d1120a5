// The frame's system menu: its items' states, Close, the double click on its button, and
// Move and Size by keyboard.
#include "menu_fixture.h"

namespace pm::testing {
namespace {

// Opens the frame's system menu by clicking its button, finds the menu window among the desktop's
// children and asks it for its items' states. Other tests skip the menu and hand the frame
// WM_SYSCOMMAND or an accelerator message directly. Results are read from the frame's position,
// the recorded messages and the number of top-level windows, after pump() has delivered the input.
class SystemMenu : public MenuSession {
protected:
    HWND open_by_click() {
        host_.click(on_screen(WinWindowFromID(frame_, FID_SYSMENU), 5, 5));
        pump();
        return shown_menu();
    }
    // The system menu on show: the shown WC_MENU owned by the frame.
    HWND shown_menu() const {
        // Walks the desktop's children from the top of the z-order. The action bar is a child of
        // the frame, so it is not met here, and the owner test passes over menus that belong to
        // other windows.
        for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT)) {
            char name[8] = {};
            WinQueryClassName(h, sizeof name, name);
            if (std::string(name) == WC_MENU && WinIsWindowVisible(h) &&
                WinQueryWindow(h, QW_OWNER) == frame_)
                return h;
        }
        return NULLHANDLE;
    }
    std::vector<USHORT> disabled(HWND menu) const {
        std::vector<USHORT> ids;
        // The ids come back in the order of this list, so expected vectors must be written in the
        // same order.
        for (USHORT id : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
            if (SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE),
                                        MPFROMSHORT(MIA_DISABLED))))
                ids.push_back(id);
        return ids;
    }
    SWP pos() const {
        SWP swp{};
        WinQueryWindowPos(frame_, &swp);
        return swp;
    }
};

TEST_F(SystemMenu, ItemsFollowTheFramesShape) {
    const HWND menu = open_by_click();
    ASSERT_NE(menu, NULLHANDLE);
    EXPECT_EQ(disabled(menu), (std::vector<USHORT>{SC_RESTORE}));
    // Below the button, left edges aligned.
    SWP m{};
    WinQueryWindowPos(menu, &m);
    const Point button = on_screen(WinWindowFromID(frame_, FID_SYSMENU), 0, 0);
    EXPECT_EQ(m.x, button.x);
    // y grows upwards, so the menu's top edge, y + cy, meets the button's lower edge.
    EXPECT_EQ(m.y + m.cy, button.y);
    host_.key(VK_ESC);
    pump();
    WinSendMsg(frame_, WM_SYSCOMMAND, MPFROMSHORT(SHORT(SC_MAXIMIZE)), nullptr);
    pump();
    // A maximized frame can be restored but not moved, sized or maximized again.
    EXPECT_EQ(disabled(open_by_click()), (std::vector<USHORT>{SC_MOVE, SC_SIZE, SC_MAXIMIZE}));
}

TEST_F(SystemMenu, TheFramesMenusGoWithIt) {
    open_by_click();
    host_.key(VK_ESC);
    host_.click(item_point(bar(), kFileMenu));
    host_.key(VK_ESC);
    host_.key(VK_ESC);
    pump();
    const int with_frame = top_level_windows();
    // The menus have been closed by Esc but their windows still count, so destroying the frame
    // must take hidden menus too: six windows in all.
    WinDestroyWindow(frame_);
    // The frame, its system menu and the action bar's four pull-downs and cascade.
    EXPECT_EQ(top_level_windows(), with_frame - 1 - 1 - 4);
}

TEST_F(SystemMenu, CloseSendsScCloseAndTheClientGetsWmClose) {
    const HWND menu = open_by_click();
    ASSERT_NE(menu, NULLHANDLE);
    host_.click(item_point(menu, SC_CLOSE));
    pump();
    ASSERT_EQ(received(WM_CLOSE).size(), 1u);
    EXPECT_EQ(received(WM_CLOSE)[0].hwnd, client_);
    EXPECT_TRUE(received(WM_COMMAND).empty());
}

TEST_F(SystemMenu, AltF4BecomesScCloseForTheFrame) {
    // A hand-made Alt+F4 key press: flags in the low word of mp1, repeat count 1 and the scan code
    // in the high word, the virtual key in mp2. The frame rewrites this structure in place, so the
    // checks below read q itself and nothing is closed.
    QMSG q{client_,
           WM_CHAR,
           MPFROMLONG(LONG(MAKEULONG(KC_VIRTUALKEY | KC_SCANCODE | KC_ALT, MAKEUSHORT(1, 0x3E)))),
           MPFROM2SHORT(0, VK_F4),
           0,
           {},
           0};
    ASSERT_TRUE(WinSendMsg(frame_, WM_TRANSLATEACCEL, MPFROMP(&q), nullptr));
    EXPECT_EQ(q.msg, WM_SYSCOMMAND);
    EXPECT_EQ(SHORT1FROMMP(q.mp1), SHORT(SC_CLOSE));
}

TEST_F(SystemMenu, MoveAndSizeByKeyboard) {
    const SWP start = pos();
    WinPostMsg(frame_, WM_SYSCOMMAND, MPFROMSHORT(SHORT(SC_MOVE)), nullptr);
    pump();
    host_.key(VK_RIGHT);
    host_.key(VK_RIGHT);
    host_.key(VK_UP);
    host_.key(VK_NEWLINE);
    pump();
    // An arrow key moves the frame by 8: two Rights give 16, one Up gives 8. Enter keeps the new
    // place.
    EXPECT_EQ(pos().x, start.x + 16);
    EXPECT_EQ(pos().y, start.y + 8);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);

    WinPostMsg(frame_, WM_SYSCOMMAND, MPFROMSHORT(SHORT(SC_SIZE)), nullptr);
    pump();
    host_.key(VK_RIGHT);
    host_.key(VK_DOWN);
    pump();
    EXPECT_EQ(pos().cx, start.cx + 8);
    EXPECT_EQ(pos().cy, start.cy + 8) << "the bottom edge moves down, the top stays";
    // Down lowers y by 8 and adds 8 to cy, so the top edge is unchanged.
    EXPECT_EQ(pos().y + pos().cy, start.y + 8 + start.cy);
    host_.key(VK_ESC);
    pump();
    EXPECT_EQ(pos().cx, start.cx) << "Esc puts the frame back";
    // Esc undoes only the sizing; the finished move of 16 stays.
    EXPECT_EQ(pos().x, start.x + 16);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client_);
}

} // namespace
} // namespace pm::testing
