// Drawing on a Bitmap within a clip Region, in surface coordinates (x right, y down).
#pragma once

#include "base/region.h"
#include "gfx/bitmap.h"
#include "gfx/indexed_image.h"

#include <cstdint>
#include <span>

namespace pm::gfx {

inline constexpr int kCoordinateLimit = 1 << 28;

// How a drawn colour combines with the pixel already there.
enum class Mix {
    Overpaint,  // the pixel becomes the colour
    Xor,        // pixel ^ colour: drawing twice restores the original
    Invert,     // ~pixel, whatever the colour (selections)
    LeaveAlone, // nothing changes
};

// Whether a line's first point is drawn: a polyline skips it on every segment after the first
// so that a shared vertex is drawn once, which matters under Mix::Xor.
enum class FirstPoint { Draw, Skip };

// Which part of a box: the outline is the ring of pixels that border the outside.
enum class BoxPart { Outline, Fill };

// A Painter never touches a pixel outside both its clip region and the bitmap, whatever the
// arguments, and its work is bounded by the clipped area, however large the shapes; callers
// keep coordinates within +-2^28 (kCoordinateLimit) so that no arithmetic overflows. When it is
// given a damage region it adds to it (a superset of) every pixel it may have changed, so that only
// those are presented again.
//
// The Painter holds references to the bitmap and the damage region: both must outlive it.
class Painter {
public:
    // Clipped to the whole bitmap.
    explicit Painter(Bitmap& target, Region* damage = nullptr);
    // Clipped to `clip` within the bitmap.
    Painter(Bitmap& target, Region clip, Region* damage = nullptr);

    const Region& clip() const { return clip_; }
    const Bitmap& target() const { return target_; }
    // A painter on the same bitmap and damage whose clip is narrowed to `r`.
    Painter narrowed(const Rect& r) const;

    void set_pixel(Point p, Rgb colour, Mix mix = Mix::Overpaint);
    void fill_rect(const Rect& r, Rgb colour, Mix mix = Mix::Overpaint);
    void invert_rect(const Rect& r) { fill_rect(r, 0, Mix::Invert); }

    // A 1-pixel line from a to b with both end points (unless told to skip the first), in any
    // direction: the Bresenham pixels, 8-connected, each within half a pixel of the exact line.
    void draw_line(Point a, Point b, Rgb colour, Mix mix = Mix::Overpaint,
                   FirstPoint first = FirstPoint::Draw);
    // Lines through consecutive points; each vertex is drawn once.
    void draw_polyline(std::span<const Point> points, Rgb colour, Mix mix = Mix::Overpaint);

    // A box covering `box` (half-open). `rounding` holds the full axes of the ellipse whose
    // quarters round the corners (either axis 0: square corners), limited to the box's own size.
    void draw_box(const Rect& box, Size rounding, BoxPart part, Rgb colour,
                  Mix mix = Mix::Overpaint);

    // Copies `source_rect` of `source` with its top left at `to`.
    void blit(const Bitmap& source, const Rect& source_rect, Point to);
    // Draws the whole palette image into `to`, scaled to its size by taking the nearest pixel
    // (a `to` of the image's own size copies it); an invalid image draws nothing.
    void blit_indexed(const IndexedImage& image, const Rect& to);
    // Blends `colour` over the pixels under an 8-bit coverage mask (0 = untouched, 255 = the
    // colour), as the font engine hands over anti-aliased glyphs. `pitch` is the distance
    // between mask rows in bytes.
    void blend_mask(int x, int y, const std::uint8_t* coverage, int width, int height, int pitch,
                    Rgb colour);
    // Blends an image of premultiplied 0xAARRGGBB pixels, `width` to a row, over the pixels
    // (a colour glyph).
    void blend_premultiplied(int x, int y, const std::uint32_t* pixels, int width, int height);

private:
    // Calls f(part) for each non-empty part of r inside the clip.
    template <class F>
    void for_each_clipped(const Rect& r, F f) const;
    void add_damage(const Rect& r);
    void draw_span(int y, int x0, int x1, Rgb colour, Mix mix);
    void draw_square_box(const Rect& box, BoxPart part, Rgb colour, Mix mix);
    // fill_rect without recording damage.
    void fill_clipped(const Rect& r, Rgb colour, Mix mix);
    // Fills r, which lies within the clip and the bitmap.
    void fill_inside(const Rect& r, Rgb colour, Mix mix);
    // Whether every pixel of r is in the clip and the bitmap, so that r's parts need no
    // clipping.
    bool wholly_inside(const Rect& r) const;
    bool in_clip(Point p) const;

    Bitmap& target_;
    Region clip_;      // within target_.bounds()
    Rect clip_bounds_; // clip_.bounds(), for quick rejection
    Region* damage_;   // not owned; may be null
};

template <class F>
void Painter::for_each_clipped(const Rect& r, F f) const {
    // The bitmap may have shrunk since the clip was set (a window resized while a presentation
    // space on it lives): its bounds are checked again here.
    const Rect inside = r.intersected(target_.bounds());
    if (!clip_bounds_.intersects(inside))
        return;
    for (const Rect& c : clip_.rects()) {
        const Rect part = c.intersected(inside);
        if (!part.empty())
            f(part);
    }
}

// Applies a mix to one pixel value.
inline Rgb mixed(Rgb pixel, Rgb colour, Mix mix) {
    switch (mix) {
    case Mix::Overpaint: return colour & kRgbMask;
    case Mix::Xor: return (pixel ^ colour) & kRgbMask;
    case Mix::Invert: return ~pixel & kRgbMask;
    case Mix::LeaveAlone: return pixel;
    }
    return pixel;
}

} // namespace pm::gfx
