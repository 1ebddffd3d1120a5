// Coordinate conversions between the PM desktop and the SDL host.
#include "desktop_geometry.h"

#include <cassert>

namespace pm::sdl {

DesktopGeometry::DesktopGeometry(Size screen, int scale, Point origin)
    : screen_(screen), scale_(scale), origin_(origin) {
    assert(scale_ >= 1);
}

SDL_Rect DesktopGeometry::host_rect(const Rect& desktop) const {
    const Rect rows = rows_from_top(desktop);
    return {origin_.x + rows.x0 * scale_, origin_.y + rows.y0 * scale_, rows.width() * scale_,
            rows.height() * scale_};
}

Rect DesktopGeometry::rows_from_top(const Rect& desktop) const {
    // The PM rectangle's top edge is y1; host rows count down from the screen's top.
    return {desktop.x0, screen_.height - desktop.y1, desktop.x1, screen_.height - desktop.y0};
}

Rect DesktopGeometry::desktop_rect(const SDL_Rect& host) const {
    const int x0 = floor_div(host.x - origin_.x);
    const int top = floor_div(host.y - origin_.y);
    const int width = host.w / scale_;
    const int height = host.h / scale_;
    const int y1 = screen_.height - top;
    return {x0, y1 - height, x0 + width, y1};
}

Point DesktopGeometry::desktop_point_in(const Rect& window, int host_x, int host_y) const {
    // Row r from the window's top is PM row y1 - 1 - r: the pixel rows [y, y + 1) count up.
    return {window.x0 + floor_div(host_x), window.y1 - 1 - floor_div(host_y)};
}

Point DesktopGeometry::desktop_point(int host_x, int host_y) const {
    return {floor_div(host_x), screen_.height - 1 - floor_div(host_y)};
}

Point DesktopGeometry::desktop_point_on_screen(int host_x, int host_y) const {
    return desktop_point(host_x - origin_.x, host_y - origin_.y);
}

int DesktopGeometry::floor_div(int value) const {
    // Pointer positions left of or above a window are negative; they must round down, not to 0.
    return value >= 0 ? value / scale_ : -((-value + scale_ - 1) / scale_);
}

} // namespace pm::sdl
