// The system-menu button (FID_SYSMENU): our own picture; a press opens the system menu, a
// double click closes the frame.
#include "controls/frame/frame.h"

#include "controls/frame/frame_icon.h"
#include "look/look.h"
#include "menus/system_menu.h"
#include "windraw/spaces.h"

namespace pm::controls {

namespace {

MRESULT sysmenu_on_paint(HWND hwnd) {
    const PaintSpace space(hwnd);
    const HPS hps = space.hps();
    look::use_rgb(hps);
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    look::button(hps, r, look::Relief::Raised);
    const PMPALETTEIMAGE& picture = sysmenu_picture();
    const LONG x = r.xLeft + (look::width(r) - picture.cx) / 2;
    const LONG y = r.yBottom + (look::height(r) - picture.cy) / 2;
    draw_image(hps, picture, {x, y, x + picture.cx, y + picture.cy});
    return nullptr;
}

// A press opens the system menu; a second press soon after (the double click that closes
// the frame) reaches the menu, which closes the frame.
MRESULT sysmenu_on_press(HWND hwnd) {
    menus::open_system_menu_by_pointer(WinQueryWindow(hwnd, QW_PARENT));
    return MRFROMLONG(TRUE);
}

} // namespace

MRESULT EXPENTRY sysmenu_button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: return sysmenu_on_paint(hwnd);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return sysmenu_on_press(hwnd);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::controls
