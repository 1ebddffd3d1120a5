// Synthetic bold and outline over 8-bit coverage.
#include "fonts/glyph_effects.h"

#include <algorithm>

namespace pm::fonts {
namespace {

// A copy of `glyph` on a larger canvas, its pixels moved by (dx, dy) and zero around them.
GlyphImage grown(const GlyphImage& glyph, int extra_width, int extra_height, int dx, int dy) {
    GlyphImage out = glyph;
    out.width = glyph.width + extra_width;
    out.height = glyph.height + extra_height;
    out.pitch = out.width;
    out.bytes.assign(static_cast<std::size_t>(out.pitch) * out.height, 0);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            out.bytes[static_cast<std::size_t>((y + dy) * out.pitch + x + dx)] =
                glyph.coverage(x, y);
    return out;
}

} // namespace

void embolden(GlyphImage& glyph) {
    // Done before the empty check, so a space widens too, matching the pixel that
    // Font::shape_run() adds to each positive advance.
    ++glyph.advance;
    if (glyph.width == 0)
        return;
    GlyphImage out = grown(glyph, 1, 0, 0, 0);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 1; x < out.width; ++x) {
            std::uint8_t& px = out.bytes[static_cast<std::size_t>(y * out.pitch + x)];
            // Reads the untouched glyph: a row 200, 0, 50 becomes 200, 200, 50, 50, whereas
            // reading from out would smear the 200 to the row's end.
            px = std::max(px, glyph.coverage(x - 1, y));
        }
    glyph = std::move(out);
}

void hollow(GlyphImage& glyph) {
    ++glyph.advance;
    if (glyph.width == 0)
        return;
    const GlyphImage shape = grown(glyph, 2, 2, 1, 1);
    GlyphImage out = shape;
    // The shape now sits one pixel in from the left and top edges, so both bearings shift to keep
    // it in place relative to the pen.
    --out.bearing_x;
    ++out.bearing_y;
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            // The largest coverage in the 3x3 neighbourhood, the pixel itself included: an empty
            // pixel beside a full one ends at 255, a full one at 0, and a 100 beside a 255 at 155.
            int around = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(shape.height - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(shape.width - 1, x + 1); ++nx)
                    around = std::max<int>(around, shape.coverage(nx, ny));
            out.bytes[static_cast<std::size_t>(y * out.pitch + x)] =
                static_cast<std::uint8_t>(std::max(0, around - shape.coverage(x, y)));
        }
    glyph = std::move(out);
}

} // namespace pm::fonts
