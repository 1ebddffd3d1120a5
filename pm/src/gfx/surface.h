// A top-level window's backing store: a Bitmap plus the region changed since it was presented.
#pragma once

#include "base/region.h"
#include "gfx/bitmap.h"
#include "gfx/painter.h"

namespace pm::gfx {

// Everything drawn through painter() is recorded as damage; the host is given the damaged
// parts (take_damage) and the damage starts again from nothing. A resize keeps the pixels the
// old and new sizes share and damages the whole surface, since the host must show it anew.
class Surface {
public:
    explicit Surface(Size size, Rgb fill = 0);
    // The painter records into this surface's damage: a Surface that painters point into is
    // never copied or moved.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    Size size() const { return bitmap_.size(); }
    const Bitmap& bitmap() const { return bitmap_; }

    // A painter clipped to `clip` (surface coordinates) whose drawing counts as damage.
    Painter painter(Region clip);
    Painter painter();

    void resize(Size size, Rgb fill = 0);

    const Region& damage() const { return damage_; }
    // Marks pixels as changed by something other than a painter (e.g. a scroll).
    void add_damage(const Rect& r);
    // The damage so far, leaving none.
    Region take_damage();

private:
    Bitmap bitmap_;
    Region damage_; // within bitmap_.bounds()
};

} // namespace pm::gfx
