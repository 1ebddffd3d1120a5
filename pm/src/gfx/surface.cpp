// Surface: a bitmap with damage tracking.
#include "gfx/surface.h"

#include <utility>

namespace pm::gfx {

// Pairs a bitmap with the region changed in it: a new or resized surface is wholly damaged,
// painters and add_damage add to the region, and take_damage hands it over and leaves it empty.
Surface::Surface(Size size, Rgb fill) : bitmap_(size, fill), damage_(bitmap_.bounds()) {}

Painter Surface::painter(Region clip) {
    return Painter(bitmap_, std::move(clip), &damage_);
}

Painter Surface::painter() {
    return Painter(bitmap_, &damage_);
}

void Surface::resize(Size size, Rgb fill) {
    bitmap_.resize(size, fill);
    damage_ = Region(bitmap_.bounds());
}

void Surface::add_damage(const Rect& r) {
    // Clipping here keeps damage_ within the bitmap's bounds.
    damage_.unite(r.intersected(bitmap_.bounds()));
}

Region Surface::take_damage() {
    return std::exchange(damage_, Region());
}

} // namespace pm::gfx
