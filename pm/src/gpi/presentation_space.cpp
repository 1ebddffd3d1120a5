// PresentationSpace: attributes, colours, lines, boxes, pels, area fills and images.
#include "gpi/presentation_space.h"

#include "fonts/font_registry.h"
#include "pm/pmgpi.h"

#include <algorithm>
#include <vector>

namespace pm::gpi {

namespace {

// Keeps a presentation space's drawing attributes and turns operations in window coordinates into
// painter calls on the surface. The setters check a value before storing it, so a refused call
// leaves the old attribute in force. The foreground is kept as a resolved RGB that has to follow
// both the colour and the colour table, while the background is resolved whenever it is asked for.
// Lines start at the current position and move it; a box uses it as one corner and leaves it where
// it was.
bool valid_mix(LONG mix) {
    return mix == FM_DEFAULT || mix == FM_OVERPAINT || mix == FM_XOR || mix == FM_LEAVEALONE ||
           mix == FM_INVERT;
}

bool valid_back_mix(LONG mix) {
    return mix == BM_DEFAULT || mix == BM_OVERPAINT || mix == BM_LEAVEALONE;
}

// The window rectangle whose lower-left and upper-right pixels are a and b, in any order.
RECTL inclusive_rect(POINTL a, POINTL b) {
    // The + 1 turns the inclusive upper-right pixel into an exclusive edge: (5, 2) and (1, 7) give
    // {1, 2, 6, 8}, and two equal points give a single pixel.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

} // namespace

// Members are initialised in declaration order, so font_ must stay declared before default_font_,
// which copies it.
PresentationSpace::PresentationSpace(PsTarget target, fonts::FontRegistry& fonts)
    : origin_(target.origin), painter_(std::move(target.painter)), fonts_(fonts),
      font_(&fonts.system_font()), default_font_(font_), color_(CLR_DEFAULT),
      back_color_(CLR_DEFAULT), mix_(FM_DEFAULT), back_mix_(BM_DEFAULT), char_set_(LCID_DEFAULT) {
    // Needs colors_ and color_ to be ready, which is why it runs in the body and not in the
    // initialiser list.
    refresh_foreground();
}

Status PresentationSpace::create_color_table(ULONG options, LONG format, LONG start,
                                             std::span<const LONG> table) {
    const Status created = colors_.create(options, format, start, table);
    // The same colour value can mean another RGB under the new table, so the cached one is
    // resolved again, whether or not the creation succeeded.
    refresh_foreground();
    return created;
}

Status PresentationSpace::set_color(LONG color) {
    const auto rgb = colors_.resolve(color, ColorRole::Foreground);
    if (!rgb)
        return Error{PMERR_INVALID_COLOR};
    color_ = color;
    foreground_rgb_ = *rgb;
    return Status::success();
}

Status PresentationSpace::set_back_color(LONG color) {
    // The RGB is only a validity check here; background() looks it up again, so a new colour table
    // needs no refresh for it.
    if (!colors_.resolve(color, ColorRole::Background))
        return Error{PMERR_INVALID_COLOR};
    back_color_ = color;
    return Status::success();
}

Status PresentationSpace::set_mix(LONG mix) {
    if (!valid_mix(mix))
        return Error{PMERR_INVALID_PARAMETER};
    mix_ = mix;
    return Status::success();
}

Status PresentationSpace::set_back_mix(LONG mix) {
    if (!valid_back_mix(mix))
        return Error{PMERR_INVALID_PARAMETER};
    back_mix_ = mix;
    return Status::success();
}

// color_ itself is left alone when it no longer resolves, so it takes effect again under a later
// table that knows it. The fallback is dereferenced even when it is not needed, so CLR_DEFAULT
// must resolve in each mode of the colour table.
void PresentationSpace::refresh_foreground() {
    foreground_rgb_ = colors_.resolve(color_, ColorRole::Foreground)
                          .value_or(*colors_.resolve(CLR_DEFAULT, ColorRole::Foreground));
}

gfx::Rgb PresentationSpace::background() const {
    return colors_.resolve(back_color_, ColorRole::Background)
        .value_or(*colors_.resolve(CLR_DEFAULT, ColorRole::Background));
}

gfx::Mix PresentationSpace::foreground_mix() const {
    switch (mix_) {
    case FM_XOR: return gfx::Mix::Xor;
    case FM_INVERT: return gfx::Mix::Invert;
    case FM_LEAVEALONE: return gfx::Mix::LeaveAlone;
    // FM_DEFAULT and FM_OVERPAINT both end up here.
    default: return gfx::Mix::Overpaint;
    }
}

void PresentationSpace::line_to(POINTL p) {
    // With the origin at (10, 100), window point (5, 0) becomes surface pixel (15, 99). The start
    // is read from position_, so the move has to come after the drawing.
    painter_.draw_line(to_surface(position_), to_surface(p), foreground(), foreground_mix());
    position_ = p;
}

void PresentationSpace::polyline(std::span<const POINTL> points) {
    if (points.empty())
        return;
    std::vector<Point> path;
    path.reserve(points.size() + 1);
    // The current position leads the path, so three points give three segments.
    path.push_back(to_surface(position_));
    for (const POINTL& p : points)
        path.push_back(to_surface(p));
    painter_.draw_polyline(path, foreground(), foreground_mix());
    position_ = points.back();
}

Status PresentationSpace::box(LONG control, POINTL corner, LONG h_round, LONG v_round) {
    if (control != DRO_OUTLINE && control != DRO_FILL && control != DRO_OUTLINEFILL)
        return Error{PMERR_INVALID_PARAMETER};
    if (h_round < 0 || v_round < 0)
        return Error{PMERR_INVALID_PARAMETER};
    // The outline is part of the fill and drawn in the same colour, so DRO_OUTLINEFILL is one
    // fill: drawing both would cancel the outline out under FM_XOR.
    const gfx::BoxPart part = control == DRO_OUTLINE ? gfx::BoxPart::Outline : gfx::BoxPart::Fill;
    painter_.draw_box(to_surface(inclusive_rect(position_, corner)), {h_round, v_round}, part,
                      foreground(), foreground_mix());
    return Status::success();
}

void PresentationSpace::set_pel(POINTL p) {
    painter_.set_pixel(to_surface(p), foreground(), foreground_mix());
}

LONG PresentationSpace::query_pel(POINTL p) const {
    const Point s = to_surface(p);
    const gfx::Bitmap& pixels = painter_.target();
    // The test is against the whole target bitmap, not the clip, and must come before the pixel is
    // read.
    if (!pixels.bounds().contains(s))
        return CLR_NOINDEX;
    return colors_.color_of_pixel(pixels.pixel(s.x, s.y));
}

Result<gfx::Rgb> PresentationSpace::resolve(LONG color, ColorRole role) const {
    if (const auto rgb = colors_.resolve(color, role))
        return *rgb;
    return Error{PMERR_INVALID_COLOR};
}

void PresentationSpace::fill_rect(const RECTL& r, gfx::Rgb colour) {
    painter_.fill_rect(to_surface(r), colour);
}

void PresentationSpace::draw_image(const gfx::IndexedImage& image, POINTL at, const RECTL* to) {
    // The upper-right corner is exclusive: a 3 by 2 image at (10, 20) covers {10, 20, 13, 22}.
    const RECTL natural{at.x, at.y, at.x + image.width, at.y + image.height};
    painter_.blit_indexed(image, to_surface(to != nullptr ? *to : natural));
}

} // namespace pm::gpi
