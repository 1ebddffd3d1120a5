// Region arithmetic on lists of disjoint rectangles.
#include "base/region.h"

namespace pm {

namespace {

// Appends the parts of `r` that lie outside `cut` (at most four rectangles).
void append_difference(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
    const Rect overlap = r.intersected(cut);
    if (overlap.empty()) {
        // Nothing is cut away, so r passes through whole. This also covers an empty cut and
        // rectangles that merely share an edge.
        out.push_back(r);
        return;
    }
    // The strips before and after the overlap in y take r's full width, and the side pieces only
    // the overlap's rows, so no corner is counted twice. Cutting {3,4,6,8} from {0,0,10,10} leaves
    // {0,0,10,4}, {0,8,10,10}, {0,4,3,8} and {6,4,10,8}: 40 + 20 + 12 + 16 = 88 of 100 pixels.
    if (r.y0 < overlap.y0)
        out.push_back({r.x0, r.y0, r.x1, overlap.y0});
    if (overlap.y1 < r.y1)
        out.push_back({r.x0, overlap.y1, r.x1, r.y1});
    if (r.x0 < overlap.x0)
        out.push_back({r.x0, overlap.y0, overlap.x0, overlap.y1});
    if (overlap.x1 < r.x1)
        out.push_back({overlap.x1, overlap.y0, r.x1, overlap.y1});
}

// The sum is a pixel count only because the rectangles are disjoint. The product is widened first,
// as it may not fit an int.
long long area(const std::vector<Rect>& rects) {
    long long total = 0;
    for (const Rect& r : rects)
        total += static_cast<long long>(r.width()) * r.height();
    return total;
}

} // namespace

Region::Region(const Rect& r) {
    if (!r.empty())
        rects_.push_back(r);
}

Rect Region::bounds() const {
    // Starts empty, which united ignores, so the origin is not drawn into the bounds. An empty
    // region gives the all-zero rectangle.
    Rect b;
    for (const Rect& r : rects_)
        b = b.united(r);
    return b;
}

bool Region::contains(Point p) const {
    for (const Rect& r : rects_)
        if (r.contains(p))
            return true;
    return false;
}

bool Region::intersects(const Rect& r) const {
    for (const Rect& own : rects_)
        if (own.intersects(r))
            return true;
    return false;
}

void Region::unite(const Rect& r) {
    if (r.empty())
        return;
    // Keep the list disjoint: add only the parts of r that no rectangle covers yet.
    std::vector<Rect> pieces{r};
    // Each pass trims the pieces by one more existing rectangle. With {0,0,10,10} present, uniting
    // {5,0,15,10} leaves just {10,0,15,10} to add.
    for (const Rect& own : rects_) {
        std::vector<Rect> rest;
        for (const Rect& piece : pieces)
            append_difference(piece, own, rest);
        pieces.swap(rest);
        // All of r was covered already, so the list stays as it is.
        if (pieces.empty())
            return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::unite(const Region& other) {
    for (const Rect& r : other.rects_)
        unite(r);
}

void Region::subtract(const Rect& r) {
    if (r.empty())
        return;
    std::vector<Rect> rest;
    // Only a starting guess: a cut that splits several rectangles can need more, and the vector
    // then grows.
    rest.reserve(rects_.size() + 4);
    for (const Rect& own : rects_)
        append_difference(own, r, rest);
    rects_.swap(rest);
}

void Region::subtract(const Region& other) {
    for (const Rect& r : other.rects_)
        subtract(r);
}

void Region::intersect(const Rect& r) {
    std::vector<Rect> kept;
    for (const Rect& own : rects_) {
        const Rect overlap = own.intersected(r);
        // Dropping empty overlaps keeps the list free of empty rectangles, on which empty()
        // relies. An empty r therefore clears the region.
        if (!overlap.empty())
            kept.push_back(overlap);
    }
    rects_.swap(kept);
}

// Both lists are disjoint, so the pairwise overlaps are too and need no further trimming.
void Region::intersect(const Region& other) {
    std::vector<Rect> kept;
    for (const Rect& own : rects_)
        for (const Rect& theirs : other.rects_) {
            const Rect overlap = own.intersected(theirs);
            if (!overlap.empty())
                kept.push_back(overlap);
        }
    rects_.swap(kept);
}

void Region::translate(int dx, int dy) {
    for (Rect& r : rects_)
        r = r.translated(dx, dy);
}

Region Region::intersected(const Rect& r) const {
    Region result = *this;
    result.intersect(r);
    return result;
}

bool operator==(const Region& a, const Region& b) {
    // Two disjoint decompositions cover the same pixels when each lies within the other.
    Region a_minus_b = a;
    a_minus_b.subtract(b);
    // If nothing of a lies outside b, equal areas leave no room for extra pixels in b, which saves
    // the second subtraction. {0,0,4,4} equals {0,0,2,4} with {2,0,4,4}: no remainder, and 16 = 8
    // + 8.
    return a_minus_b.empty() && area(a.rects_) == area(b.rects_);
}

} // namespace pm
