// F1 in menu mode: the selected item of the frame's action bar, or of the client's pop-up
// menu, gives its subtable's panel.
#include "help_session.h"

#include "pm/pmframe.h"
#include "pm/pmmenu.h"

namespace pm::testing {
namespace {

using help::Place;
using help::View;

const PMMENUENTRY aEdit[] = {
    {154, "~Copy", MIS_TEXT, 0, nullptr},
    {161, "~Select all", MIS_TEXT, 0, nullptr},
};
const PMMENU mnuEdit = PmMenuOf(aEdit);
const PMMENUENTRY aBar[] = {{150, "~Edit", MIS_TEXT | MIS_SUBMENU, 0, &mnuEdit}};
const PMMENU mnuBar = PmMenuOf(aBar);
const PmResource<PMMENU> resBar(NULLHANDLE, 10, &mnuBar);
// The client's pop-up menu: its owner is the client, not the frame.
const PMMENUENTRY aPopup[] = {{161, "~Select all", MIS_TEXT, 0, nullptr},
                              {154, "~Copy", MIS_TEXT, 0, nullptr}};
const PMMENU mnuPopup = PmMenuOf(aPopup);
const PmResource<PMMENU> resPopup(NULLHANDLE, 11, &mnuPopup);

class MenuHelpTest : public HelpSession {
protected:
    void SetUp() override {
        make_instance();
        WinLoadMenu(frame_, NULLHANDLE, 10);
        WinSendMsg(frame_, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), nullptr);
        WinSetActiveWindow(HWND_DESKTOP, frame_);
        WinSetFocus(HWND_DESKTOP, client_);
        pump();
    }
    void key(USHORT vk) {
        host_.key(vk);
        pump();
    }
};

TEST_F(MenuHelpTest, F1OnASelectedMenuItemShowsItsPanelAndEndsMenuMode) {
    key(VK_F10);
    key(VK_DOWN); // opens "~Edit" on "~Copy"
    key(VK_F1);
    EXPECT_EQ(place(), (Place{View::Panel, 40}));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), help_frame());
    key(VK_ESC); // closes the help window
    key(VK_F10);
    key(VK_DOWN);
    key(VK_DOWN); // "~Select all": no entry, the window's panel
    key(VK_F1);
    EXPECT_EQ(place(), (Place{View::Panel, 1000}));
}

TEST_F(MenuHelpTest, F1OnAPopUpMenuItemOfTheClientShowsItsPanel) {
    const HWND popup = WinLoadMenu(client_, NULLHANDLE, 11);
    WinPopupMenu(HWND_DESKTOP, client_, popup, 50, 150, 154,
                 PU_SELECTITEM | PU_KEYBOARD | PU_MOUSEBUTTON1);
    pump();
    key(VK_F1);
    EXPECT_EQ(place(), (Place{View::Panel, 40}));
    EXPECT_FALSE(WinIsWindowVisible(popup)) << "help ends menu mode";
}

} // namespace
} // namespace pm::testing
