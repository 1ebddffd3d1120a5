// Where dialogs go on the screen: centred over an owner, kept on the screen.
#include "dialogs/placement.h"

#include "pm/pmwin.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

// Computes dialog positions in desktop coordinates, then converts them to the parent's when moving
// the window. Centring ends with a clamp that favours the left and bottom edges when a window
// exceeds the screen.
LONG keep_within(LONG pos, LONG size, LONG screen) {
    return std::max<LONG>(0, std::min(pos, screen - size));
}

} // namespace

POINTL kept_on_screen(POINTL at, LONG cx, LONG cy) {
    return {keep_within(at.x, cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)),
            keep_within(at.y, cy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN))};
}

POINTL centred_over(HWND owner, LONG cx, LONG cy) {
    RECTL area{0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
               WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
    if (owner && owner != HWND_DESKTOP) {
        WinQueryWindowRect(owner, &area);
        // The rectangle is mapped as its two corner points.
        WinMapWindowPoints(owner, HWND_DESKTOP, reinterpret_cast<POINTL*>(&area), 2);
    }
    // An owner spanning 100 to 500 and a width of 200 give x = 200.
    return kept_on_screen(
        {(area.xLeft + area.xRight - cx) / 2, (area.yBottom + area.yTop - cy) / 2}, cx, cy);
}

void move_to(HWND hwnd, POINTL at) {
    WinMapWindowPoints(HWND_DESKTOP, WinQueryWindow(hwnd, QW_PARENT), &at, 1);
    WinSetWindowPos(hwnd, NULLHANDLE, at.x, at.y, 0, 0, SWP_MOVE);
}

} // namespace pm::dialogs
