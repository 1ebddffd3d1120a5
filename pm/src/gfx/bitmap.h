// A 32-bit pixel buffer (0x00RRGGBB), rows from the top: the target of all drawing.
#pragma once

#include "base/geometry.h"
#include "gfx/color.h"

#include <cassert>
#include <cstddef>
#include <vector>

namespace pm::gfx {

// Rows run top-down and are `stride()` pixels apart: the row's pixels, then padding whose
// values mean nothing (bitmap.cpp says why rows are padded). Pixel access outside the bitmap is
// the caller's fault (asserted in debug builds); the Painter clips before it touches pixels.
class Bitmap {
public:
    Bitmap() = default;
    // A bitmap of the given size filled with `fill`; negative sizes count as zero.
    Bitmap(Size size, Rgb fill = 0);

    int width() const { return size_.width; }
    int height() const { return size_.height; }
    Size size() const { return size_; }
    int stride() const { return stride_; }
    Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    bool empty() const { return size_.width == 0 || size_.height == 0; }

    Rgb* row(int y) {
        assert(y >= 0 && y < size_.height);
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride());
    }
    const Rgb* row(int y) const {
        assert(y >= 0 && y < size_.height);
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride());
    }
    const Rgb* data() const { return pixels_.data(); }
    Rgb pixel(int x, int y) const;
    void set_pixel(int x, int y, Rgb colour);

    void fill(Rgb colour);
    // Changes the size keeping the pixels that both sizes share (anchored at the top left);
    // new pixels get `fill`.
    void resize(Size size, Rgb fill = 0);

    // Equal sizes and pixels; the padding does not count.
    friend bool operator==(const Bitmap& a, const Bitmap& b);

private:
    Size size_;
    int stride_ = 0;
    std::vector<Rgb> pixels_; // stride_ x height
};

} // namespace pm::gfx
