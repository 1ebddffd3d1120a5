// The system-menu button (FID_SYSMENU): our own picture; a double click closes the frame. Its
// menu arrives with the menu service.
#include "frame/frame.h"

#include "frame/frame_icon.h"
#include "look/look.h"

namespace pm::controls {

namespace {

MRESULT sysmenu_on_paint(HWND hwnd) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    look::use_rgb(hps);
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    look::button(hps, r, look::Relief::Raised);
    const PMPALETTEIMAGE& picture = sysmenu_picture();
    const LONG x = r.xLeft + (look::width(r) - picture.cx) / 2;
    const LONG y = r.yBottom + (look::height(r) - picture.cy) / 2;
    draw_image(hps, picture, {x, y, x + picture.cx, y + picture.cy});
    WinEndPaint(hps);
    return nullptr;
}

// PM closes a window on a double click of its system-menu button.
MRESULT sysmenu_on_double_click(HWND hwnd) {
    WinPostMsg(WinQueryWindow(hwnd, QW_PARENT), WM_SYSCOMMAND, MPFROMSHORT(SHORT(SC_CLOSE)),
               MPFROM2SHORT(CMDSRC_MENU, TRUE));
    return MRFROMLONG(TRUE);
}

} // namespace

MRESULT EXPENTRY sysmenu_button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: return sysmenu_on_paint(hwnd);
    case WM_BUTTON1DBLCLK: return sysmenu_on_double_click(hwnd);
    case WM_BUTTON1DOWN: return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::controls
