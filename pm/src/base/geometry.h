// Integer points, sizes and half-open rectangles shared by the window manager and drawing.
#pragma once

#include <algorithm>
#include <cstdint>

namespace pm {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle that includes x0..x1-1 and y0..y1-1. It says nothing about which way y grows:
// window coordinates are PM's (y up), surface coordinates are rows from the top.
struct Rect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    static Rect from_size(int x, int y, int width, int height) {
        return {x, y, x + width, y + height};
    }

    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool contains(Point p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
    bool contains(const Rect& r) const {
        return r.empty() || (r.x0 >= x0 && r.x1 <= x1 && r.y0 >= y0 && r.y1 <= y1);
    }
    bool intersects(const Rect& r) const { return !intersected(r).empty(); }

    Rect intersected(const Rect& r) const {
        return {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
    }
    // The smallest rectangle holding both; an empty operand does not count.
    Rect united(const Rect& r) const {
        if (empty())
            return r;
        if (r.empty())
            return *this;
        return {std::min(x0, r.x0), std::min(y0, r.y0), std::max(x1, r.x1), std::max(y1, r.y1)};
    }
    Rect translated(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace pm
