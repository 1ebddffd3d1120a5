// PM's gray 3-D look: bevels, buttons and arrows drawn through GPI.
#include "look/look.h"

#include "pm/pmgpi.h"

#include <algorithm>

namespace pm::look {

void use_rgb(HPS hps) {
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
}

void fill(HPS hps, const RECTL& r, LONG rgb) {
    if (r.xRight > r.xLeft && r.yTop > r.yBottom)
        WinFillRect(hps, &r, rgb);
}

void line(HPS hps, POINTL a, POINTL b, LONG rgb) {
    GpiSetColor(hps, rgb);
    GpiMove(hps, &a);
    GpiLine(hps, &b);
}

void bevel(HPS hps, const RECTL& r, Relief relief, LONG lit, LONG shaded) {
    if (width(r) < 2 || height(r) < 2)
        return;
    const LONG top_left = relief == Relief::Raised ? lit : shaded;
    const LONG bottom_right = relief == Relief::Raised ? shaded : lit;
    const LONG x0 = r.xLeft, y0 = r.yBottom, x1 = r.xRight - 1, y1 = r.yTop - 1;
    line(hps, {x0, y0}, {x0, y1}, top_left);
    line(hps, {x0, y1}, {x1, y1}, top_left);
    line(hps, {x1, y1 - 1}, {x1, y0}, bottom_right);
    line(hps, {x1, y0}, {x0 + 1, y0}, bottom_right);
}

void button(HPS hps, const RECTL& r, Relief relief) {
    fill(hps, r, kFace);
    if (width(r) < 3 || height(r) < 3)
        return;
    const LONG x0 = r.xLeft, y0 = r.yBottom, x1 = r.xRight - 1, y1 = r.yTop - 1;
    line(hps, {x1, y1}, {x1, y0}, kDark);
    line(hps, {x1, y0}, {x0, y0}, kDark);
    bevel(hps, {x0, y0 + 1, x1, y1 + 1}, relief);
}

void focus_rect(HPS hps, const RECTL& r, LONG rgb) {
    if (width(r) < 2 || height(r) < 2)
        return;
    GpiSetColor(hps, rgb);
    const LONG x0 = r.xLeft, y0 = r.yBottom, x1 = r.xRight - 1, y1 = r.yTop - 1;
    // One phase round the whole outline, so that the dots meet evenly at the corners.
    for (LONG x = x0; x <= x1; x += 2) {
        const POINTL top{x, y1};
        const POINTL bottom{x, y0};
        GpiSetPel(hps, &top);
        GpiSetPel(hps, &bottom);
    }
    for (LONG y = y0 + 2; y < y1; y += 2) {
        const POINTL left{x0, y};
        const POINTL right{x1, y};
        GpiSetPel(hps, &left);
        GpiSetPel(hps, &right);
    }
}

void arrow(HPS hps, const RECTL& r, Direction direction, LONG rgb) {
    // A triangle of `rows` lines, each two pixels shorter than the one before, so that its
    // tip is one pixel wide and its edges run at 45 degrees.
    const LONG side = std::min(width(r), height(r));
    const LONG rows = std::max<LONG>(1, (side - 1) / 3);
    const LONG cx = r.xLeft + (width(r) - 1) / 2;
    const LONG cy = r.yBottom + (height(r) - 1) / 2;
    for (LONG i = 0; i < rows; ++i) {
        const LONG half = rows - 1 - i; // row 0 is the base
        const LONG offset = i - rows / 2;
        switch (direction) {
        case Direction::Up:
            line(hps, {cx - half, cy + offset}, {cx + half, cy + offset}, rgb);
            break;
        case Direction::Down:
            line(hps, {cx - half, cy - offset}, {cx + half, cy - offset}, rgb);
            break;
        case Direction::Left:
            line(hps, {cx - offset, cy - half}, {cx - offset, cy + half}, rgb);
            break;
        case Direction::Right:
            line(hps, {cx + offset, cy - half}, {cx + offset, cy + half}, rgb);
            break;
        }
    }
}

} // namespace pm::look
