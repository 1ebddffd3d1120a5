// Where a menu window opens on the screen, kept on it.
#include "menus/menu_placement.h"

#include "pm/pmmenu.h"

#include <algorithm>

namespace pm::menus {

namespace {

// The start of a span of `length` moved so that it ends by `limit` and starts at 0 or later
// (a span longer than the screen starts at 0).
int within(int start, int length, int limit) {
    return std::max(0, std::min(start, limit - length));
}

} // namespace

Size screen_size() {
    return {int(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN)),
            int(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN))};
}

Rect desktop_rect(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    POINTL origin{0, 0};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &origin, 1);
    return Rect::from_size(origin.x, origin.y, swp.cx, swp.cy);
}

Rect place_pull_down(const Rect& title, Size menu, Size screen) {
    const int x = within(title.x0, menu.width, screen.width);
    const bool fits_below = title.y0 - menu.height >= 0;
    const int y =
        fits_below ? title.y0 - menu.height : within(title.y1, menu.height, screen.height);
    return Rect::from_size(x, y, menu.width, menu.height);
}

Rect place_cascade(const Rect& from, const Rect& item, Size menu, Size screen) {
    const bool fits_right = from.x1 + menu.width <= screen.width;
    const int x = fits_right ? from.x1 : std::max(from.x0 - menu.width, 0);
    const int y = within(item.y1 - menu.height, menu.height, screen.height);
    return Rect::from_size(x, y, menu.width, menu.height);
}

Rect place_popup(Point at, Size menu, Size screen, ULONG fs) {
    const int x = fs & PU_HCONSTRAIN ? within(at.x, menu.width, screen.width) : at.x;
    const int y = fs & PU_VCONSTRAIN ? within(at.y, menu.height, screen.height) : at.y;
    return Rect::from_size(x, y, menu.width, menu.height);
}

} // namespace pm::menus
