// The Painter's clipping, damage, pixel, rectangle and bitmap-copy operations.
#include "gfx/painter.h"

#include "gfx/solid_fill.h"

#include <algorithm>

namespace pm::gfx {

Painter::Painter(Bitmap& target, Region* damage)
    : Painter(target, Region(target.bounds()), damage) {}

Painter::Painter(Bitmap& target, Region clip, Region* damage)
    : target_(target), clip_(std::move(clip)), clip_bounds_(clip_.bounds()), damage_(damage) {
    if (!target_.bounds().contains(clip_bounds_)) {
        clip_.intersect(target_.bounds());
        clip_bounds_ = clip_.bounds();
    }
}

Painter Painter::narrowed(const Rect& r) const {
    // Text clipped to its rectangle narrows a painter for every string: a clip of one
    // rectangle, the usual one, is narrowed without copying the region first.
    if (clip_.rects().size() == 1)
        return Painter(target_, Region(clip_bounds_.intersected(r)), damage_);
    return Painter(target_, clip_.intersected(r), damage_);
}

void Painter::add_damage(const Rect& r) {
    if (damage_ == nullptr)
        return;
    // Most drawing lands where the paint already damaged (a window's background goes first):
    // finding that out costs far less than uniting.
    for (const Rect& known : damage_->rects())
        if (known.contains(r))
            return;
    const Rect touched = r.intersected(clip_bounds_).intersected(target_.bounds());
    if (!touched.empty())
        damage_->unite(touched);
}

bool Painter::in_clip(Point p) const {
    return clip_bounds_.contains(p) && target_.bounds().contains(p) && clip_.contains(p);
}

void Painter::draw_span(int y, int x0, int x1, Rgb colour, Mix mix) {
    Rgb* row = target_.row(y);
    if (mix == Mix::Overpaint) {
        std::fill(row + x0, row + x1, colour & kRgbMask);
        return;
    }
    for (int x = x0; x < x1; ++x)
        row[x] = mixed(row[x], colour, mix);
}

void Painter::set_pixel(Point p, Rgb colour, Mix mix) {
    if (mix == Mix::LeaveAlone || !in_clip(p))
        return;
    Rgb& pixel = target_.row(p.y)[p.x];
    pixel = mixed(pixel, colour, mix);
    add_damage({p.x, p.y, p.x + 1, p.y + 1});
}

bool Painter::wholly_inside(const Rect& r) const {
    if (!target_.bounds().contains(r))
        return false;
    for (const Rect& c : clip_.rects())
        if (c.contains(r))
            return true;
    return false;
}

void Painter::fill_inside(const Rect& r, Rgb colour, Mix mix) {
    if (mix != Mix::Overpaint) {
        for (int y = r.y0; y < r.y1; ++y)
            draw_span(y, r.x0, r.x1, colour, mix);
        return;
    }
    // Whole rows are filled with their padding as one run.
    const int width = r.width() == target_.width() ? target_.stride() : r.width();
    fill_block(target_.row(r.y0) + r.x0, target_.stride(), width, r.height(), colour & kRgbMask);
}

void Painter::fill_clipped(const Rect& r, Rgb colour, Mix mix) {
    for_each_clipped(r, [&](const Rect& part) { fill_inside(part, colour, mix); });
}

void Painter::fill_rect(const Rect& r, Rgb colour, Mix mix) {
    if (mix == Mix::LeaveAlone || r.empty())
        return;
    fill_clipped(r, colour, mix);
    add_damage(r);
}

void Painter::blit(const Bitmap& source, const Rect& source_rect, Point to) {
    const Rect from = source_rect.intersected(source.bounds());
    if (from.empty())
        return;
    // Where the readable part of the source lands.
    const int dx = to.x - source_rect.x0;
    const int dy = to.y - source_rect.y0;
    const Rect landing = from.translated(dx, dy);
    for_each_clipped(landing, [&](const Rect& part) {
        for (int y = part.y0; y < part.y1; ++y) {
            const Rgb* in = source.row(y - dy) + (part.x0 - dx);
            std::copy_n(in, part.width(), target_.row(y) + part.x0);
        }
    });
    add_damage(landing);
}

} // namespace pm::gfx
