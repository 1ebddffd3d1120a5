// The Painter's palette-image copies and coverage-mask blends, and palette image decoding.
#include "gfx/painter.h"

#include <algorithm>
#include <cstddef>

namespace pm::gfx {

// Reads packed palette pixels and draws palette images, coverage masks and premultiplied images
// onto a painter's bitmap. For each target pixel inside the clip, blit_indexed works back to a
// source pixel, then gets its index and its colour. The two blends walk the clipped parts in the
// same way, but mix the source with what the target already holds. Each drawing method reports its
// whole landing rectangle as damage afterwards. index_at checks no bounds, so an image must pass
// valid() first and the coordinates must lie inside it.
bool IndexedImage::valid() const {
    if (width < 0 || height < 0)
        return false;
    if (bits_per_pixel != 1 && bits_per_pixel != 4 && bits_per_pixel != 8)
        return false;
    // Rounded up to whole bytes: 5 pixels of 4 bits are 20 bits, so 3 bytes. The 64-bit product
    // keeps a huge width from overflowing.
    const long long row_bytes = (static_cast<long long>(width) * bits_per_pixel + 7) / 8;
    if (height == 0 || width == 0)
        return true;
    // The last row needs only its own pixels, not a full pitch: 3 rows of 3 bytes at pitch 4 need
    // 4 * 2 + 3 = 11 bytes.
    return pitch >= row_bytes && static_cast<long long>(bits.size()) >=
                                     static_cast<long long>(pitch) * (height - 1) + row_bytes;
}

unsigned IndexedImage::index_at(int x, int y) const {
    const int stored_row = row_order == RowOrder::TopDown ? y : height - 1 - y;
    const std::uint8_t* row = bits.data() + static_cast<std::size_t>(stored_row) * pitch;
    switch (bits_per_pixel) {
    // For x = 10 this reads byte 1 and shifts by 5, giving the third pixel from the left in that
    // byte.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 0x1;
    case 4: return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF;
    default: return row[x];
    }
}

Rgb IndexedImage::colour_of(unsigned index) const {
    return index < palette.size() ? palette[index] & kRgbMask : 0;
}

void Painter::blit_indexed(const IndexedImage& image, const Rect& to) {
    if (!image.valid() || image.width == 0 || image.height == 0 || to.empty())
        return;
    for_each_clipped(to, [&](const Rect& part) {
        for (int y = part.y0; y < part.y1; ++y) {
            // Measured from `to`, not from the clipped part, so clipping never shifts the
            // sampling. With 4 source rows over 8 target rows, offset 5 reads row 5 * 4 / 8 = 2;
            // the result stays below image.height.
            const int source_y =
                int(static_cast<long long>(y - to.y0) * image.height / to.height());
            Rgb* row = target_.row(y);
            for (int x = part.x0; x < part.x1; ++x) {
                const int source_x =
                    int(static_cast<long long>(x - to.x0) * image.width / to.width());
                const unsigned index = image.index_at(source_x, source_y);
                if (int(index) != image.transparent_index)
                    row[x] = image.colour_of(index);
            }
        }
    });
    add_damage(to);
}

namespace {

// (a * alpha + b * (255 - alpha)) / 255 for each 8-bit channel, rounded to nearest: with
// t = a * alpha + b * (255 - alpha) + 128, the channel is (t + (t >> 8)) >> 8. Red and blue are
// worked out together in the two 16-bit halves of one word (each t stays below 65536), green
// beside them: text is mostly such blended pixels, and this halves their multiplications.
Rgb blend(Rgb colour, Rgb pixel, unsigned alpha) {
    const unsigned rest = 255 - alpha;
    // One channel of 200 over 100 at alpha 128 gives t = 25600 + 12700 + 128 = 38428, which
    // becomes 150.
    unsigned red_blue = (colour & 0xFF00FF) * alpha + (pixel & 0xFF00FF) * rest + 0x800080;
    red_blue = ((red_blue + ((red_blue >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    unsigned green = ((colour >> 8) & 0xFF) * alpha + ((pixel >> 8) & 0xFF) * rest + 128;
    // The result already sits in bits 8 to 15, green's place in a pixel, so it is masked and not
    // shifted down.
    green = (green + (green >> 8)) & 0xFF00;
    return red_blue | green;
}

// A premultiplied channel over a pixel's channel: a + b * (255 - alpha) / 255.
unsigned over_channel(unsigned a, unsigned b, unsigned alpha) {
    const unsigned t = b * (255 - alpha) + 128;
    // The cap matters when a channel exceeds its alpha: 255 at alpha 128 over 255 sums to 382,
    // which rgb() would otherwise cut to 126.
    return std::min(255u, a + ((t + (t >> 8)) >> 8));
}

} // namespace

void Painter::blend_premultiplied(int x, int y, const std::uint32_t* pixels, int width,
                                  int height) {
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    const Rect landing = Rect::from_size(x, y, width, height);
    for_each_clipped(landing, [&](const Rect& part) {
        for (int py = part.y0; py < part.y1; ++py) {
            const std::uint32_t* source = pixels + static_cast<std::size_t>(py - y) * width;
            Rgb* row = target_.row(py);
            for (int px = part.x0; px < part.x1; ++px) {
                const std::uint32_t p = source[px - x];
                const unsigned alpha = p >> 24;
                if (alpha == 0)
                    continue;
                row[px] = rgb(over_channel(red_of(p), red_of(row[px]), alpha),
                              over_channel(green_of(p), green_of(row[px]), alpha),
                              over_channel(blue_of(p), blue_of(row[px]), alpha));
            }
        }
    });
    add_damage(landing);
}

void Painter::blend_mask(int x, int y, const std::uint8_t* coverage, int width, int height,
                         int pitch, Rgb colour) {
    // A pitch below the width, negative ones included, draws nothing.
    if (coverage == nullptr || width <= 0 || height <= 0 || pitch < width)
        return;
    const Rect landing = Rect::from_size(x, y, width, height);
    for_each_clipped(landing, [&](const Rect& part) {
        for (int py = part.y0; py < part.y1; ++py) {
            const std::uint8_t* mask = coverage + static_cast<std::size_t>(py - y) * pitch;
            Rgb* row = target_.row(py);
            for (int px = part.x0; px < part.x1; ++px) {
                const unsigned alpha = mask[px - x];
                if (alpha == 255)
                    row[px] = colour & kRgbMask;
                else if (alpha != 0)
                    row[px] = blend(colour, row[px], alpha);
            }
        }
    });
    add_damage(landing);
}

} // namespace pm::gfx
