// Where a window may draw on its top-level window's surface.
#include "windraw/visible_region.h"

#include "core/wm.h"

namespace pm {

namespace {

// w's rectangle in the coordinates of its top-level window (y up).
Rect rect_in_top(Window& w, const Window& top) {
    const Point o = wm::desktop_origin(w);
    const Point t = wm::desktop_origin(top);
    return Rect::from_size(o.x - t.x, o.y - t.y, w.rect.width(), w.rect.height());
}

// Removes from `area` the showing siblings stacked above w.
void subtract_siblings_above(Region& area, Window& w, const Window& top) {
    Window* parent = wm::find(w.parent);
    if (!parent)
        return;
    for (HWND h : parent->children) {
        if (h == w.handle)
            return; // children are topmost first: the rest are below w
        if (Window* sibling = wm::find(h); sibling && sibling->visible_flag())
            area.subtract(rect_in_top(*sibling, top));
    }
}

// A region in top-level coordinates (y up) as surface rows from the top.
Region flip(Region area, int top_height) {
    Region out;
    for (const Rect& r : area.rects())
        out.unite(Rect{r.x0, top_height - r.y1, r.x1, top_height - r.y0});
    return out;
}

} // namespace

Region visible_region(Window& w) {
    Window* top = wm::top_level_of(w);
    if (!top || !wm::is_showing(w))
        return {};
    Region area(rect_in_top(w, *top));
    for (Window* cur = &w; cur != top; cur = wm::find(cur->parent)) {
        Window* parent = wm::find(cur->parent);
        if (!parent)
            return {};
        area.intersect(rect_in_top(*parent, *top));
        if (cur->style & WS_CLIPSIBLINGS)
            subtract_siblings_above(area, *cur, *top);
    }
    if (w.style & WS_CLIPCHILDREN)
        for (HWND h : w.children)
            if (Window* child = wm::find(h); child && child->visible_flag())
                area.subtract(rect_in_top(*child, *top));
    return flip(std::move(area), top->rect.height());
}

Region window_to_surface(Window& w, Region area) {
    Window* top = wm::top_level_of(w);
    if (!top)
        return {};
    const Rect r = rect_in_top(w, *top);
    area.translate(r.x0, r.y0);
    return flip(std::move(area), top->rect.height());
}

Point surface_origin(Window& w) {
    Window* top = wm::top_level_of(w);
    if (!top)
        return {};
    const Rect r = rect_in_top(w, *top);
    return {r.x0, top->rect.height() - r.y0};
}

} // namespace pm
