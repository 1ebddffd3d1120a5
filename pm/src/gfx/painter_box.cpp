// The Painter's boxes: outlines and fills with square or elliptically rounded corners.
#include "gfx/painter.h"

#include <algorithm>
#include <cmath>

namespace pm::gfx {

namespace {

// How far row `row` (0 = the top row) of a rounded box starts inside its left edge, and ends
// inside its right edge. A pixel belongs to the box when its centre lies inside the corner
// ellipse; computing one inset for both sides keeps the box symmetric.
int row_inset(int row, int width, int height, double radius_x, double radius_y) {
    if (radius_x <= 0 || radius_y <= 0 || row < 0 || row >= height)
        return 0;
    const int from_edge = std::min(row, height - 1 - row);
    const double centre = from_edge + 0.5;
    if (centre >= radius_y)
        return 0;
    const double dy = (radius_y - centre) / radius_y;
    const double dx = radius_x * (1.0 - std::sqrt(1.0 - dy * dy));
    const int inset = static_cast<int>(std::ceil(dx - 0.5));
    return std::clamp(inset, 0, (width - 1) / 2);
}

struct Span {
    int x0 = 0;
    int x1 = 0; // exclusive
    friend bool operator==(const Span&, const Span&) = default;
};

// What one row of a box draws: up to two spans (an outline row between the top and bottom
// has a left and a right piece).
struct RowPieces {
    Span left;
    Span right;
    friend bool operator==(const RowPieces&, const RowPieces&) = default;
};

} // namespace

void Painter::draw_square_box(const Rect& box, BoxPart part, Rgb colour, Mix mix) {
    if (part == BoxPart::Fill || box.width() <= 2 || box.height() <= 2) {
        fill_clipped(box, colour, mix);
    } else {
        // A box inside one clip rectangle (the usual case) is clipped once, not edge by edge.
        const bool inside = wholly_inside(box);
        const auto edge = [&](const Rect& r) {
            if (inside)
                fill_inside(r, colour, mix);
            else
                fill_clipped(r, colour, mix);
        };
        edge({box.x0, box.y0, box.x1, box.y0 + 1});
        edge({box.x0, box.y1 - 1, box.x1, box.y1});
        edge({box.x0, box.y0 + 1, box.x0 + 1, box.y1 - 1});
        edge({box.x1 - 1, box.y0 + 1, box.x1, box.y1 - 1});
    }
    add_damage(box);
}

void Painter::draw_box(const Rect& box, Size rounding, BoxPart part, Rgb colour, Mix mix) {
    if (box.empty() || mix == Mix::LeaveAlone)
        return;
    const int width = box.width();
    const int height = box.height();
    if (rounding.width <= 0 || rounding.height <= 0) {
        draw_square_box(box, part, colour, mix);
        return;
    }
    const double radius_x = std::clamp(rounding.width, 0, width) / 2.0;
    const double radius_y = std::clamp(rounding.height, 0, height) / 2.0;
    const auto span_of = [&](int row) -> Span {
        if (row < 0 || row >= height)
            return {};
        const int inset = row_inset(row, width, height, radius_x, radius_y);
        return {box.x0 + inset, box.x1 - inset};
    };
    const auto pieces_of = [&](int row) -> RowPieces {
        const Span span = span_of(row);
        if (part == BoxPart::Fill)
            return {span, {}};
        // The outline is every pixel of the row that has a 4-neighbour outside the box.
        const Span above = span_of(row - 1);
        const Span below = span_of(row + 1);
        const Span inner{std::max({span.x0 + 1, above.x0, below.x0}),
                         std::min({span.x1 - 1, above.x1, below.x1})};
        if (inner.x0 >= inner.x1)
            return {span, {}};
        return {{span.x0, inner.x0}, {inner.x1, span.x1}};
    };
    // Rows that draw the same pieces are drawn together, as rectangles.
    const auto draw_run = [&](int first_row, int end_row, const RowPieces& pieces) {
        for (const Span& s : {pieces.left, pieces.right})
            if (s.x0 < s.x1)
                fill_clipped({s.x0, box.y0 + first_row, s.x1, box.y0 + end_row}, colour, mix);
    };
    // Only the rows inside the clip are visited, however tall the box.
    const int first_row = std::max(0, clip_bounds_.y0 - box.y0);
    const int end_row = std::min(height, clip_bounds_.y1 - box.y0);
    int run_start = first_row;
    RowPieces run{};
    for (int row = first_row; row < end_row; ++row) {
        const RowPieces pieces = pieces_of(row);
        if (row != run_start && pieces != run) {
            draw_run(run_start, row, run);
            run_start = row;
        }
        run = pieces;
    }
    if (run_start < end_row)
        draw_run(run_start, end_row, run);
    add_damage(box);
}

} // namespace pm::gfx
