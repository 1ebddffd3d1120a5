// Renders the menus as PNGs: a pulled-down menu with a cascade (check marks, accelerator
// texts, a separator, a disabled item), or a pop-up menu kept inside the screen's corner
// (run: menu_picture menu docs/menu.png, menu_picture popup docs/popup.png).
#include "core/core.h"
#include "core/pump.h"
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "sample_menus.h"
#include "screen_picture.h"

#include <cstdio>
#include <cstring>

namespace {

pm::Point middle_of(HWND menu, USHORT id) {
    RECTL r{};
    WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
    POINTL p{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
    WinMapWindowPoints(menu, HWND_DESKTOP, &p, 1);
    return {int(p.x), int(p.y)};
}

HWND submenu_of(HWND menu, USHORT id) {
    MENUITEM item{};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&item));
    return item.hwndSubMenu;
}

// The user's hands: the picture programs run on the headless host.
pm::HeadlessHost& user() {
    return static_cast<pm::HeadlessHost&>(pm::Core::current()->host());
}

HWND make_frame(HAB hab, HWND* client) {
    WinRegisterClass(hab, "WhiteClient", pm::testing::white_client_proc, CS_SIZEREDRAW, 0);
    ULONG flags = 0xC83F;
    const HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "WhiteClient", "Corvane Clipboard extension", 0,
                           NULLHANDLE, kSampleBar, client);
    WinSetWindowPos(frame, NULLHANDLE, 20, 20, 520, 320,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    return frame;
}

// The Clip menu pulled down with the Select Clipboard cascade open, slot 0 and Normal
// checked, Save to clipboard disabled, the pointer on slot 3.
void pulled_down(HAB hab) {
    const HWND menu = WinWindowFromID(make_frame(hab, nullptr), FID_MENU);
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(112, TRUE),
               MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    for (USHORT id : {USHORT(110), USHORT(201)})
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                   MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
    pm::pump_until_idle();
    user().click(middle_of(menu, 100));
    pm::pump_until_idle();
    user().move_mouse(middle_of(submenu_of(menu, 100), 114));
    pm::pump_until_idle();
    user().move_mouse(middle_of(submenu_of(menu, 114), 103));
}

// The Edit pop-up asked for at the screen's top right corner, kept inside it.
void popup_at_the_edge(HAB hab) {
    HWND client = NULLHANDLE;
    make_frame(hab, &client);
    pm::pump_until_idle();
    const HWND edit = WinLoadMenu(client, NULLHANDLE, kSampleEditPopup);
    WinPopupMenu(HWND_DESKTOP, client, edit, 540, 300, 0,
                 PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);
    pm::pump_until_idle();
    user().move_mouse(middle_of(edit, 154));
}

} // namespace

int main(int argc, char** argv) {
    const bool menu = argc == 3 && std::strcmp(argv[1], "menu") == 0;
    const bool popup = argc == 3 && std::strcmp(argv[1], "popup") == 0;
    if (!menu && !popup) {
        std::fprintf(stderr, "usage: menu_picture menu|popup OUT.png\n");
        return 2;
    }
    return pm::testing::write_screen_picture(argc - 1, argv + 1, "menu_picture", {560, 360},
                                             menu ? pulled_down : popup_at_the_edge);
}
