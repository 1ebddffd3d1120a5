// The frame's system menu, made from a menu form of its own and shown like a pop-up below the
// system-menu button.
#include "menus/system_menu.h"

#include "menus/menu_create.h"
#include "menus/menu_mode.h"
#include "menus/menu_paint.h"
#include "menus/menu_placement.h"
#include "pm/pmframe.h"
#include "pm/pmmenu.h"

#include <vector>

namespace pm::menus {

namespace {

// Builds a frame's system menu from a fixed item table, enables what suits the frame's present
// state and runs it in menu mode at the system-menu button. The keyboard and pointer entry points
// share open() and differ only in the Entry they pass. The menu carries a module number of its
// own; that mark and its owner are how destroy_system_menu() finds it again.
constexpr USHORT kCommand = MIS_TEXT | MIS_SYSCOMMAND;
const PMMENUENTRY kSystemItems[] = {
    {SC_RESTORE, "~Restore\bAlt+F5", kCommand, 0, nullptr},
    {SC_MOVE, "~Move\bAlt+F7", kCommand, 0, nullptr},
    {SC_SIZE, "~Size\bAlt+F8", kCommand, 0, nullptr},
    {SC_MINIMIZE, "Mi~nimize\bAlt+F9", kCommand, 0, nullptr},
    {SC_MAXIMIZE, "Ma~ximize\bAlt+F10", kCommand, 0, nullptr},
    {0xFFFF, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {SC_CLOSE, "~Close\bAlt+F4", kCommand, 0, nullptr},
};
const PMMENU kSystemMenu = PmMenuOf(kSystemItems);

// Retired like a program's pop-up: each opening makes it anew from the frame's state.
constexpr HMODULE kSystemModule = 0xFFFF;

// The mask names only MIA_DISABLED, so the item's other attributes stay as they are; the value is
// 0 to enable and the same bit to disable.
void set_enabled(HWND menu, USHORT id, bool enabled) {
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, FALSE),
               MPFROM2SHORT(MIA_DISABLED, enabled ? 0 : MIA_DISABLED));
}

// The items a frame of this shape can carry out.
void set_states(HWND menu, HWND frame) {
    const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    const bool minimized = style & WS_MINIMIZED, maximized = style & WS_MAXIMIZED;
    const bool normal = !minimized && !maximized;
    const bool has_minmax = WinWindowFromID(frame, FID_MINMAX) != NULLHANDLE;
    // With a FID_MINMAX control, a maximized frame gets Restore and Minimize, and a minimized one
    // gets Restore, Move and Maximize. Close is left as the table has it.
    set_enabled(menu, SC_RESTORE, !normal);
    set_enabled(menu, SC_MOVE, !maximized);
    set_enabled(menu, SC_SIZE, normal && (style & FS_SIZEBORDER));
    set_enabled(menu, SC_MINIMIZE, !minimized && has_minmax);
    set_enabled(menu, SC_MAXIMIZE, !maximized && has_minmax);
}

bool open(HWND frame, Entry entry) {
    const HWND button = WinWindowFromID(frame, FID_SYSMENU);
    if (!button)
        return false;
    const HWND menu = make_popup(frame, kSystemMenu, kSystemModule, FID_SYSMENU);
    MenuState* s = menu_state(menu);
    if (!s)
        return false;
    set_states(menu, frame);
    ModeRequest request;
    request.root = menu;
    request.owner = frame;
    request.entry = entry;
    request.popup = true;
    request.buttons = PU_MOUSEBUTTON1;
    request.button_down = entry == Entry::Mouse;
    request.anchor = desktop_rect(button);
    request.anchor_double_click = SC_CLOSE;
    const HWND tracker = start_menu_mode(request);
    if (!tracker)
        return false;
    // The anchor is the button's rectangle on the desktop, the same one menu mode was given, so
    // the menu is placed against the area that mode watches.
    const Rect r = place_pull_down(request.anchor, measure_menu(menu, *s).size, screen_size());
    WinSetWindowPos(menu, HWND_TOP, r.x0, r.y0, r.width(), r.height(),
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    // A keyboard opening feeds menu mode a Home key once the menu is shown, so that an item is
    // selected at once; a pointer opening skips this.
    if (entry == Entry::Keyboard)
        if (MenuMode* m = control_state_as<MenuMode>(tracker))
            mode_on_key(tracker, *m, KC_VIRTUALKEY, 0, VK_HOME);
    return true;
}

} // namespace

void destroy_system_menu(HWND frame) {
    // The handles are collected first and destroyed afterwards, because the walk needs each window
    // alive to ask it for QW_NEXT.
    std::vector<HWND> made;
    for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
        if (const MenuState* s = menu_state(h); s && s->origin.loaded &&
                                                s->origin.hmod == kSystemModule &&
                                                WinQueryWindow(h, QW_OWNER) == frame)
            made.push_back(h);
    for (HWND h : made)
        WinDestroyWindow(h);
}

bool open_system_menu(HWND frame) {
    return open(frame, Entry::Keyboard);
}

bool open_system_menu_by_pointer(HWND frame) {
    return open(frame, Entry::Mouse);
}

} // namespace pm::menus
