// Bitmap storage, pixel access and resizing.
#include "gfx/bitmap.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace pm::gfx {

namespace {

Size clamped(Size size) {
    return {std::max(size.width, 0), std::max(size.height, 0)};
}

} // namespace

Bitmap::Bitmap(Size size, Rgb fill)
    : size_(clamped(size)),
      pixels_(static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height),
              fill & kRgbMask) {}

Rgb Bitmap::pixel(int x, int y) const {
    assert(x >= 0 && x < size_.width);
    return row(y)[x];
}

void Bitmap::set_pixel(int x, int y, Rgb colour) {
    assert(x >= 0 && x < size_.width);
    row(y)[x] = colour & kRgbMask;
}

void Bitmap::fill(Rgb colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour & kRgbMask);
}

void Bitmap::resize(Size size, Rgb fill) {
    Bitmap resized(size, fill);
    const int shared_width = std::min(width(), resized.width());
    const int shared_height = std::min(height(), resized.height());
    for (int y = 0; y < shared_height; ++y)
        std::copy_n(row(y), shared_width, resized.row(y));
    *this = std::move(resized);
}

} // namespace pm::gfx
