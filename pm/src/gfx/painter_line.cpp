// The Painter's 1-pixel lines and polylines.
#include "gfx/painter.h"

#include <algorithm>
#include <cstdlib>

namespace pm::gfx {

void Painter::draw_line(Point a, Point b, Rgb colour, Mix mix, FirstPoint first) {
    if (mix == Mix::LeaveAlone)
        return;
    // Horizontal and vertical lines, most of what a desktop draws, are spans.
    if (a.y == b.y || a.x == b.x) {
        if (first == FirstPoint::Skip) {
            if (a == b)
                return;
            a.x += (b.x > a.x) - (b.x < a.x);
            a.y += (b.y > a.y) - (b.y < a.y);
        }
        fill_rect({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                   std::max(a.y, b.y) + 1},
                  colour, mix);
        return;
    }
    // Step i along the major axis has the minor offset i * minor / major rounded (halves away
    // from a), the pixels Bresenham's error term gives, in closed form so that only the steps
    // inside the clip's span of the major axis are visited however long the line.
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const long long major = x_major ? dx : dy;
    const long long minor = x_major ? dy : dx;
    const long long steps = std::abs(major);
    const int major_step = major > 0 ? 1 : -1;
    const int minor_step = minor > 0 ? 1 : -1;
    const long long minor_abs = std::abs(minor);
    const long long major_start = x_major ? a.x : a.y;
    const long long minor_start = x_major ? a.y : a.x;
    const long long clip_lo = x_major ? clip_bounds_.x0 : clip_bounds_.y0;
    const long long clip_hi = (x_major ? clip_bounds_.x1 : clip_bounds_.y1) - 1;
    // The steps whose major coordinate lies within [clip_lo, clip_hi].
    long long first_step = (major_step > 0 ? clip_lo - major_start : major_start - clip_hi);
    long long last_step = (major_step > 0 ? clip_hi - major_start : major_start - clip_lo);
    first_step = std::max(first_step, first == FirstPoint::Skip ? 1LL : 0LL);
    last_step = std::min(last_step, steps);
    bool drawn = false;
    for (long long i = first_step; i <= last_step; ++i) {
        const long long offset = (2 * i * minor_abs + steps) / (2 * steps);
        const int along = int(major_start + i * major_step);
        const int across = int(minor_start + offset * minor_step);
        const Point p = x_major ? Point{along, across} : Point{across, along};
        if (!in_clip(p))
            continue;
        Rgb& pixel = target_.row(p.y)[p.x];
        pixel = mixed(pixel, colour, mix);
        drawn = true;
    }
    if (drawn)
        add_damage({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                    std::max(a.y, b.y) + 1});
}

void Painter::draw_polyline(std::span<const Point> points, Rgb colour, Mix mix) {
    if (points.size() == 1) {
        set_pixel(points[0], colour, mix);
        return;
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        draw_line(points[i - 1], points[i], colour, mix,
                  i == 1 ? FirstPoint::Draw : FirstPoint::Skip);
}

} // namespace pm::gfx
