// Test fixture: a frame with an action bar and a pop-up menu resource on the headless host.
#include "menu_fixture.h"

#include <ostream>

namespace pm::testing {

namespace {

// Builds the menus as static tables and a frame that uses them, then turns what the client
// receives into short MenuEvent records. Tables are defined innermost first, because a submenu
// entry points at the PMMENU of its child. The MenuSession constructor registers the two top
// menus, creates the frame and empties the message log. Tests then find submenus and item
// positions by asking the menus themselves, and read the log through menu_events(), which empties
// it again.
const PMMENUENTRY aMore[] = {
    {kDeep, "~Deep", MIS_TEXT, 0, nullptr},
    {kDeeper, "De~eper", MIS_TEXT, 0, nullptr},
};
const PMMENU mnuMore = PmMenuOf(aMore);

const PMMENUENTRY aFile[] = {
    {kNew, "~New\bCtrl+N", MIS_TEXT, 0, nullptr},
    {kOpen, "~Open...", MIS_TEXT, 0, nullptr},
    {kSeparator, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {kChecked, "~Checked", MIS_SINGLE, MIA_CHECKED, nullptr},
    {kDisabled, "~Disabled", MIS_TEXT, MIA_DISABLED, nullptr},
    {kMoreMenu, "~More", MIS_TEXT | MIS_SUBMENU, 0, &mnuMore},
    {kExit, "E~xit", MIS_TEXT, 0, nullptr},
};
const PMMENU mnuFile = PmMenuOf(aFile);

const PMMENUENTRY aEdit[] = {
    {kUndo, "~Undo\bAlt+Backspace", MIS_TEXT, 0, nullptr},
    {kCut, "Cu~t\bShift+Del", MIS_TEXT, 0, nullptr},
};
const PMMENU mnuEdit = PmMenuOf(aEdit);

const PMMENUENTRY aHelp[] = {{kAbout, "~About", MIS_TEXT, 0, nullptr}};
const PMMENU mnuHelp = PmMenuOf(aHelp);

const PMMENUENTRY aBar[] = {
    {kFileMenu, "~File", MIS_TEXT | MIS_SUBMENU, 0, &mnuFile},
    {kEditMenu, "~Edit", MIS_TEXT | MIS_SUBMENU, 0, &mnuEdit},
    {kHelpMenu, "~Help", MIS_TEXT | MIS_SUBMENU, 0, &mnuHelp},
};
const PMMENU mnuBar = PmMenuOf(aBar);

const PMMENUENTRY aPopup[] = {
    {kCopy, "~Copy\bCtrl+Ins", MIS_TEXT, 0, nullptr},
    {kPaste, "~Paste", MIS_TEXT, 0, nullptr},
    {kSeparator, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {kFindAgain, "~Find ~again", MIS_TEXT, 0, nullptr},
};
const PMMENU mnuPopup = PmMenuOf(aPopup);

bool is_menu_message(ULONG msg) {
    return msg == WM_INITMENU || msg == WM_MENUSELECT || msg == WM_MENUEND || msg == WM_COMMAND ||
           msg == WM_SYSCOMMAND;
}

} // namespace

// std::hex stays in force on the stream, so std::dec is needed before id and flag; otherwise they
// would print in hex too.
std::ostream& operator<<(std::ostream& out, const MenuEvent& e) {
    return out << "{0x" << std::hex << e.msg << std::dec << ", " << e.id << ", " << e.flag << "}";
}

MenuSession::MenuSession() {
    PmRegisterResource(NULLHANDLE, kMainMenu, &mnuBar);
    PmRegisterResource(NULLHANDLE, kPopupMenu, &mnuPopup);
    ULONG flags = 0xC83F;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kRecorderClass, "Menus", 0, NULLHANDLE,
                                kMainMenu, &client_);
    WinSetWindowPos(frame_, NULLHANDLE, 100, 100, 400, 300,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    // Creation and activation leave messages behind; they are delivered here and then dropped, so
    // a test's first read holds only what the test caused. Clearing before the pump would let them
    // in.
    pump();
    received().clear();
}

HWND MenuSession::submenu(USHORT id) const {
    MENUITEM item{};
    // TRUE extends the search into submenus: kMoreMenu sits in the File menu, not in the bar, and
    // is still found from here.
    WinSendMsg(bar(), MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&item));
    return item.hwndSubMenu;
}

Point MenuSession::item_point(HWND menu, USHORT id) const {
    RECTL r{};
    // FALSE limits the search to the menu's own items, so the caller must pass the menu that holds
    // the item.
    WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
    return on_screen(menu, int(r.xLeft + r.xRight) / 2, int(r.yBottom + r.yTop) / 2);
}

std::vector<MenuEvent> MenuSession::menu_events() {
    std::vector<MenuEvent> out;
    // The second half of an event depends on the message: WM_COMMAND carries its source in mp2,
    // while the others are read from the high half of mp1.
    for (const Received& r : received())
        if (r.hwnd == client_ && is_menu_message(r.msg))
            out.push_back(
                {r.msg, USHORT(SHORT1FROMMP(r.mp1)),
                 USHORT(r.msg == WM_COMMAND ? SHORT1FROMMP(r.mp2) : SHORT2FROMMP(r.mp1))});
    // This empties the whole log, not just the menu messages, so a test must read anything else it
    // wants from received() before calling this.
    received().clear();
    return out;
}

int MenuSession::top_level_windows() const {
    int n = 0;
    for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
        ++n;
    return n;
}

} // namespace pm::testing
