// Renders the menus as PNGs: a pulled-down menu with a cascade (check marks, accelerator
// texts, a separator, a disabled item) and a pop-up menu kept inside the screen's corner
// (run: menu_picture docs/menu.png docs/popup.png).
#include "core/pump.h"
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "screen_picture.h"
#include "system/system.h"

#include <cstdio>
#include <memory>

namespace {

const PMMENUENTRY aSlots[] = {
    {101,
     "~1\x08"
     "Ctrl-1",
     MIS_SINGLE, 0, nullptr},
    {102,
     "~2\x08"
     "Ctrl-2",
     MIS_SINGLE, 0, nullptr},
    {103,
     "~3\x08"
     "Ctrl-3",
     MIS_SINGLE, 0, nullptr},
    {104,
     "~4\x08"
     "Ctrl-4",
     MIS_SINGLE, 0, nullptr},
    {105,
     "~5\x08"
     "Ctrl-5",
     MIS_SINGLE, 0, nullptr},
    {106,
     "~6\x08"
     "Ctrl-6",
     MIS_SINGLE, 0, nullptr},
    {107,
     "~7\x08"
     "Ctrl-7",
     MIS_SINGLE, 0, nullptr},
    {108,
     "~8\x08"
     "Ctrl-8",
     MIS_SINGLE, 0, nullptr},
    {109,
     "~9\x08"
     "Ctrl-9",
     MIS_SINGLE, 0, nullptr},
    {110,
     "~0\x08"
     "Ctrl-0",
     MIS_SINGLE, 0, nullptr},
};
const PMMENU mnuSlots = PmMenuOf(aSlots);
const PMMENUENTRY aMode[] = {
    {201, "~Normal", MIS_SINGLE, 0, nullptr},
    {202, "~Prepend", MIS_SINGLE, 0, nullptr},
};
const PMMENU mnuMode = PmMenuOf(aMode);
const PMMENUENTRY aClip[] = {
    {114, "~Select Clipboard", MIS_TEXT | MIS_SUBMENU, 0, &mnuSlots},
    {200, "~Mode", MIS_TEXT | MIS_SUBMENU, 0, &mnuMode},
    {0xFFFF, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {112, "~Save to clipboard...", MIS_TEXT, 0, nullptr},
    {113, "~Exit...", MIS_TEXT, 0, nullptr},
};
const PMMENU mnuClip = PmMenuOf(aClip);
const PMMENUENTRY aEdit[] = {
    {151,
     "~Undo\x08"
     "Alt+Backspace",
     MIS_TEXT, 0, nullptr},
    {0xFFFF, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {153,
     "Cu~t\x08"
     "Shift+Del",
     MIS_TEXT, 0, nullptr},
    {154,
     "~Copy\x08"
     "Ctrl+Ins",
     MIS_TEXT, 0, nullptr},
    {155,
     "~Paste\x08"
     "Shift+Ins",
     MIS_TEXT, 0, nullptr},
    {156,
     "Cl~ear\x08"
     "Del",
     MIS_TEXT, 0, nullptr},
    {0xFFFF, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {159, "~Find ~again", MIS_TEXT, 0, nullptr},
};
const PMMENU mnuEdit = PmMenuOf(aEdit);
const PMMENUENTRY aBar[] = {
    {100, "~Clip", MIS_TEXT | MIS_SUBMENU, 0, &mnuClip},
    {150, "~Edit", MIS_TEXT | MIS_SUBMENU, 0, &mnuEdit},
    {250, "~Options", MIS_TEXT | MIS_SUBMENU, 0, &mnuMode},
    {300, "~Help", MIS_TEXT | MIS_SUBMENU, 0, &mnuMode},
};
const PMMENU mnuBar = PmMenuOf(aBar);
const PmResource<PMMENU> bar(NULLHANDLE, 10, &mnuBar);
const PmResource<PMMENU> popup(NULLHANDLE, 11, &mnuEdit);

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

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: menu_picture MENU.png POPUP.png\n");
        return 2;
    }
    auto owned = std::make_unique<pm::HeadlessHost>(pm::Size{560, 360});
    pm::HeadlessHost& host = *owned;
    pm::System system(std::move(owned));
    const HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "WhiteClient", pm::testing::white_client_proc, CS_SIZEREDRAW, 0);
    ULONG flags = 0xC83F;
    HWND client = NULLHANDLE;
    const HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "WhiteClient", "Corvane Clipboard extension", 0,
                           NULLHANDLE, 10, &client);
    WinSetWindowPos(frame, NULLHANDLE, 20, 20, 520, 320,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    const HWND menu = WinWindowFromID(frame, FID_MENU);
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(112, TRUE),
               MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    for (USHORT id : {USHORT(110), USHORT(201)})
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                   MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
    pm::pump_until_idle();
    host.click(middle_of(menu, 100));
    pm::pump_until_idle();
    host.move_mouse(middle_of(submenu_of(menu, 100), 114));
    pm::pump_until_idle();
    host.move_mouse(middle_of(submenu_of(menu, 114), 103));
    pm::pump_until_idle();
    if (!pm::testing::write_screen_png(host, argv[1]))
        return 1;

    host.key(VK_ESC);
    host.key(VK_ESC);
    host.key(VK_ESC);
    pm::pump_until_idle();
    const HWND edit = WinLoadMenu(client, NULLHANDLE, 11);
    WinPopupMenu(HWND_DESKTOP, client, edit, 540, 300, 0,
                 PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);
    pm::pump_until_idle();
    host.move_mouse(middle_of(edit, 154));
    pm::pump_until_idle();
    return pm::testing::write_screen_png(host, argv[2]) ? 0 : 1;
}
