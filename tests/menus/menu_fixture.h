// Test fixture: a frame with an action bar and a pop-up menu resource on the headless host,
// and the menu messages its client receives.
#pragma once

#include "pm/pmmenu.h"
#include "pm_session.h"

#include <vector>

namespace pm::testing {

// Ids of the fixture's menus (resource kMainMenu, pop-up kPopupMenu).
inline constexpr ULONG kMainMenu = 10;
inline constexpr ULONG kPopupMenu = 11;
inline constexpr USHORT kFileMenu = 100, kNew = 101, kOpen = 102, kChecked = 103, kDisabled = 104,
                        kExit = 105, kMoreMenu = 110, kDeep = 111, kDeeper = 112, kEditMenu = 150,
                        kUndo = 151, kCut = 153, kHelpMenu = 300, kAbout = 305, kCopy = 154,
                        kPaste = 155, kFindAgain = 159;
inline constexpr USHORT kSeparator = 0xFFFF;

// One menu message as the client received it: the message, mp1's halves.
struct MenuEvent {
    ULONG msg;
    USHORT id;
    USHORT flag; // WM_MENUSELECT: TRUE as the item is chosen; WM_COMMAND: the source
    bool operator==(const MenuEvent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const MenuEvent& e);

class MenuSession : public PmSession {
protected:
    MenuSession();

    HWND bar() const { return WinWindowFromID(frame_, FID_MENU); }
    // The submenu of item `id`, searched through the action bar's submenus.
    HWND submenu(USHORT id) const;
    // The desktop point at the middle of item `id` of `menu`.
    Point item_point(HWND menu, USHORT id) const;
    // The menu messages the client received since the last call, in order.
    std::vector<MenuEvent> menu_events();
    // The windows of the desktop (shown or not), to count leaks.
    int top_level_windows() const;

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
};

} // namespace pm::testing
