// A set of pixels as a list of disjoint rectangles: invalid areas, visible areas, clip areas.
#pragma once

#include "base/geometry.h"

#include <vector>

namespace pm {

// Regions in this system stay small (a window's invalid area, the visible part of a window
// under a few overlapping ones), so a flat list of disjoint rectangles is both simple and fast.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);

    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    Rect bounds() const;
    bool contains(Point p) const;
    // Whether some pixel of r is in the region.
    bool intersects(const Rect& r) const;

    void clear() { rects_.clear(); }
    void unite(const Rect& r);
    void unite(const Region& other);
    void subtract(const Rect& r);
    void subtract(const Region& other);
    void intersect(const Rect& r);
    void intersect(const Region& other);
    void translate(int dx, int dy);

    Region intersected(const Rect& r) const;

    friend bool operator==(const Region& a, const Region& b);

private:
    std::vector<Rect> rects_; // disjoint, none empty
};

} // namespace pm
