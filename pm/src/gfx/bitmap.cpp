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

constexpr int kCacheLinePixels = 64 / sizeof(Rgb);

// Rows padded to an odd number of cache lines. Rows a power of two of bytes apart (a 1024-pixel
// row is 4096 bytes) put every pixel of a column in the same few cache sets, so that drawing
// a vertical edge evicts its own rows: a column of 160 pixels then costs some 17 times what it
// does with one more cache line to the row.
int stride_for(int width) {
    const int lines = (width + kCacheLinePixels - 1) / kCacheLinePixels;
    return (lines | 1) * kCacheLinePixels;
}

} // namespace

Bitmap::Bitmap(Size size, Rgb fill)
    : size_(clamped(size)), stride_(size_.width > 0 ? stride_for(size_.width) : 0),
      pixels_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(size_.height),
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

bool operator==(const Bitmap& a, const Bitmap& b) {
    if (a.size_ != b.size_)
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y)))
            return false;
    return true;
}

} // namespace pm::gfx
