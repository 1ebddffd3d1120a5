// Menus made from resources and changed by the MM_ messages, as a program uses them.
#include "menu_fixture.h"

#include <string>

namespace pm::testing {
namespace {

using MenuMessages = MenuSession;

USHORT attr(HWND menu, USHORT id, BOOL submenus, USHORT mask) {
    return USHORT(SHORT1FROMMR(
        WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, submenus), MPFROMSHORT(mask))));
}

std::string text_of(HWND menu, USHORT id) {
    char buffer[64] = {};
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof buffer), MPFROMP(buffer));
    return buffer;
}

TEST_F(MenuMessages, TheFrameMakesItsActionBarFromItsMenuResource) {
    ASSERT_NE(bar(), NULLHANDLE);
    EXPECT_TRUE(WinQueryWindowULong(bar(), QWL_STYLE) & MS_ACTIONBAR);
    EXPECT_EQ(WinQueryWindow(bar(), QW_OWNER), frame_);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar(), MM_QUERYITEMCOUNT, nullptr, nullptr)), 3);
    const SHORT ids[] = {kFileMenu, kEditMenu, kHelpMenu, MIT_ERROR};
    for (SHORT position = 0; position < 4; ++position)
        EXPECT_EQ(
            SHORT1FROMMR(WinSendMsg(bar(), MM_ITEMIDFROMPOSITION, MPFROMSHORT(position), nullptr)),
            ids[position]);
    // Submenus are hidden windows of their own, with the item's id, owned by its menu.
    const HWND file = submenu(kFileMenu);
    const HWND more = submenu(kMoreMenu);
    EXPECT_EQ(WinQueryWindowUShort(file, QWS_ID), kFileMenu);
    EXPECT_EQ(WinQueryWindow(file, QW_OWNER), bar());
    EXPECT_EQ(WinQueryWindow(more, QW_OWNER), file);
    EXPECT_FALSE(WinIsWindowVisible(file));
    // The desktop treats them as menus of the frame, cascades included.
    for (HWND menu : {file, more}) {
        ASSERT_NE(host_.window(menu), nullptr);
        EXPECT_EQ(host_.window(menu)->role, WindowRole::Menu);
        EXPECT_EQ(host_.window(menu)->owner, frame_);
    }
    // The action bar takes its row below the title bar, across the frame inside the border.
    SWP swp{};
    WinQueryWindowPos(bar(), &swp);
    EXPECT_EQ(swp.cx, 400 - 8);
    EXPECT_EQ(swp.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYMENU));
    EXPECT_EQ(swp.y + swp.cy, 300 - 4 - WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
    SWP client{};
    WinQueryWindowPos(client_, &client);
    EXPECT_EQ(client.y + client.cy, swp.y);
}

TEST_F(MenuMessages, SetItemAttrFindsItemsInSubmenusOnlyWhenAsked) {
    // kDeep lies two levels down (File, More); the action bar finds it with the flag.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(bar(), MM_SETITEMATTR, MPFROM2SHORT(kDeep, FALSE),
                                       MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED))));
    EXPECT_EQ(attr(submenu(kMoreMenu), kDeep, FALSE, MIA_CHECKED), 0);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(bar(), MM_SETITEMATTR, MPFROM2SHORT(kDeep, TRUE),
                                      MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED))));
    EXPECT_EQ(attr(submenu(kMoreMenu), kDeep, FALSE, MIA_CHECKED), MIA_CHECKED);
    // Only the masked bits change: clearing the check leaves MIA_DISABLED alone.
    WinSendMsg(bar(), MM_SETITEMATTR, MPFROM2SHORT(kDisabled, TRUE),
               MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
    WinSendMsg(bar(), MM_SETITEMATTR, MPFROM2SHORT(kDisabled, TRUE), MPFROM2SHORT(MIA_CHECKED, 0));
    EXPECT_EQ(attr(bar(), kDisabled, TRUE, MIA_CHECKED | MIA_DISABLED), MIA_DISABLED);
    EXPECT_EQ(attr(bar(), kChecked, TRUE, MIA_CHECKED | MIA_DISABLED), MIA_CHECKED);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(bar(), MM_ISITEMVALID, MPFROM2SHORT(kDisabled, TRUE), 0)));
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(bar(), MM_ISITEMVALID, MPFROM2SHORT(kNew, TRUE), 0)));
}

TEST_F(MenuMessages, TextsInsertsAndDeletes) {
    const HWND file = submenu(kFileMenu);
    EXPECT_EQ(text_of(file, kNew), "~New\bCtrl+N");
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(kNew), 0)), 11);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(file, MM_SETITEMTEXT, MPFROMSHORT(kOpen), MPFROMP("~Load"))));
    EXPECT_EQ(text_of(file, kOpen), "~Load");
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(file, MM_SETITEMTEXT, MPFROMSHORT(999), MPFROMP("x"))));
    // A small buffer gets what fits, with its zero.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_QUERYITEMTEXT, MPFROM2SHORT(kExit, 4), small)), 3);
    EXPECT_STREQ(small, "E~x");

    MENUITEM item{1, MIS_TEXT, 0, 120, NULLHANDLE, 0};
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_INSERTITEM, MPFROMP(&item), MPFROMP("~Save"))), 1);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), 0)), 120);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(kOpen, 0), 0)), 2);
    MENUITEM first{MIT_FIRST, MIS_TEXT, 0, 121, NULLHANDLE, 0};
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_INSERTITEM, MPFROMP(&first), MPFROMP("~Top"))), 0);
    MENUITEM last{MIT_END, MIS_TEXT, 0, 122, NULLHANDLE, 0};
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_INSERTITEM, MPFROMP(&last), MPFROMP("~End"))), 9);
    // Deleting a submenu's item destroys its submenu window; the count is what is left.
    const HWND more = submenu(kMoreMenu);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar(), MM_DELETEITEM, MPFROM2SHORT(kMoreMenu, TRUE), 0)), 3);
    EXPECT_FALSE(WinIsWindow(hab_, more));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_QUERYITEMCOUNT, 0, 0)), 9);
}

RECTL rect_of(HWND menu, USHORT id) {
    RECTL r{};
    WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
    return r;
}

// The layout is kept between questions; every change of an item, and a new font, lays the
// menu out again, as the item rectangles show.
TEST_F(MenuMessages, ItemRectanglesFollowEveryChange) {
    const HWND file = submenu(kFileMenu);
    const RECTL open = rect_of(file, kOpen);
    ASSERT_GT(open.xRight, open.xLeft);

    WinSendMsg(file, MM_SETITEMTEXT, MPFROMSHORT(kOpen), MPFROMP("~Open a file by its name"));
    const LONG wider = rect_of(file, kExit).xRight;
    EXPECT_GT(wider, open.xRight) << "a longer text widens the menu";

    MENUITEM first{MIT_FIRST, MIS_TEXT, 0, 121, NULLHANDLE, 0};
    WinSendMsg(file, MM_INSERTITEM, MPFROMP(&first),
               MPFROMP("~Top item, with a text longer than the one before it"));
    EXPECT_GT(rect_of(file, kExit).xRight, wider) << "an inserted item widens it again";
    EXPECT_GE(rect_of(file, 121).yBottom, rect_of(file, kNew).yTop) << "above the first one";
    WinSendMsg(file, MM_DELETEITEM, MPFROM2SHORT(121, FALSE), nullptr);
    EXPECT_EQ(rect_of(file, kExit).xRight, wider) << "and its removal narrows it back";

    const RECTL before_font = rect_of(file, kExit);
    WinSetPresParam(file, PP_FONTNAMESIZE, sizeof "24.Helv", const_cast<char*>("24.Helv"));
    const RECTL big = rect_of(file, kExit);
    EXPECT_GT(big.yTop - big.yBottom, before_font.yTop - before_font.yBottom)
        << "a bigger font makes taller items";
}

TEST_F(MenuMessages, LoadingAMissingMenuFailsCleanly) {
    WinGetLastError(hab_);
    EXPECT_EQ(WinLoadMenu(client_, NULLHANDLE, 4711), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_RESOURCE_NOT_FOUND);
    EXPECT_EQ(WinLoadMenu(0x8123'4567, NULLHANDLE, kPopupMenu), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HWND);
    // A frame without a menu resource is still a whole frame, with no action bar.
    ULONG flags = FCF_TITLEBAR | FCF_MENU;
    HWND client = NULLHANDLE;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, kRecorderClass, "", 0,
                                          NULLHANDLE, 4711, &client);
    ASSERT_NE(frame, NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(frame, FID_MENU), NULLHANDLE);
}

TEST_F(MenuMessages, APopupLoadedForAnyWindowIsAHiddenMenuItOwns) {
    const HWND popup = WinLoadMenu(client_, NULLHANDLE, kPopupMenu);
    ASSERT_NE(popup, NULLHANDLE);
    EXPECT_EQ(WinQueryWindow(popup, QW_OWNER), client_);
    EXPECT_EQ(WinQueryWindowUShort(popup, QWS_ID), kPopupMenu);
    EXPECT_FALSE(WinIsWindowVisible(popup));
    EXPECT_EQ(WinWindowFromID(client_, FID_MENU), NULLHANDLE);
}

} // namespace
} // namespace pm::testing
