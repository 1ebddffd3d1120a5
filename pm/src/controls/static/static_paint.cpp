// Painting a static control: text (one line or word-broken), group box, rectangles and
// frames, bitmaps and icons from the program's resources.
#include "controls/static/static.h"

#include "controls/control_support.h"
#include "controls/frame/frame_icon.h"
#include "look/look.h"
#include "pm/pmgpi.h"
#include "pm/pmres.h"
#include "pm/pmstatic.h"

#include <string>

namespace pm::controls {

namespace {

// The DT_ flags of the style that WinDrawText takes.
constexpr ULONG kTextFlags = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_MNEMONIC |
                             DT_WORDBREAK | DT_UNDERSCORE | DT_STRIKEOUT;

LONG line_height(HPS hps) {
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    // At least 1, so that paint_wrapped_text moves down with each line even when the font reports
    // no height.
    return fm.lMaxBaselineExt > 0 ? fm.lMaxBaselineExt : 1;
}

// The number of lines DT_WORDBREAK makes of `text` in a rectangle `width` wide.
int count_lines(HPS hps, std::string_view text, LONG width, ULONG flags) {
    int lines = 0;
    while (!text.empty()) {
        RECTL r{0, 0, width, 0x7FFF};
        // DT_QUERYEXTENT measures without drawing, and the return value is the number of
        // characters that went into this line. DT_MNEMONIC is passed on so that the mnemonic mark
        // is measured the way it will be drawn.
        const LONG used = WinDrawText(hps, LONG(text.size()), text.data(), &r, 0, 0,
                                      DT_WORDBREAK | DT_QUERYEXTENT | (flags & DT_MNEMONIC));
        ++lines;
        // A line that takes no characters would repeat for ever; it counts as one line and ends
        // the loop.
        if (used <= 0)
            break;
        text.remove_prefix(std::size_t(used));
    }
    return lines;
}

// Finds the top of the whole block, then draws one line at a time downwards. In a rectangle from 0
// to 100 with three lines of 16, the block is 48 high and starts at 48 for DT_BOTTOM, at 74 for
// DT_VCENTER and at 100 otherwise. DT_BOTTOM wins if both are set.
void paint_wrapped_text(HPS hps, const RECTL& r, std::string_view text, ULONG flags,
                        const ControlColors& c) {
    const LONG height = line_height(hps);
    const LONG block = count_lines(hps, text, look::width(r), flags) * height;
    LONG top = r.yTop;
    if (flags & DT_BOTTOM)
        top = r.yBottom + block;
    else if (flags & DT_VCENTER)
        top = r.yTop - (look::height(r) - block) / 2;
    // The vertical placement is already in top, and each line's rectangle is just one line high.
    // DT_WORDBREAK stays, so that WinDrawText breaks the text and returns how much it used.
    const ULONG line_flags = flags & ~(DT_VCENTER | DT_BOTTOM);
    // Stops at the first line that would start at or below the bottom edge; a line that fits only
    // in part is still drawn.
    while (!text.empty() && top > r.yBottom) {
        RECTL line{r.xLeft, top - height, r.xRight, top};
        const LONG used =
            WinDrawText(hps, LONG(text.size()), text.data(), &line, c.fore, c.back, line_flags);
        if (used <= 0)
            break;
        text.remove_prefix(std::size_t(used));
        top -= height;
    }
}

void paint_text(HWND hwnd, HPS hps, const RECTL& r, ULONG style, const ControlColors& c) {
    const std::string text = window_text(hwnd);
    const ULONG flags = style & kTextFlags;
    if (flags & DT_WORDBREAK) {
        paint_wrapped_text(hps, r, text, flags, c);
        return;
    }
    // WinDrawText takes a rectangle it may change, so it gets a copy.
    RECTL line = r;
    WinDrawText(hps, LONG(text.size()), text.data(), &line, c.fore, c.back, flags);
}

// A group box: an etched frame whose top edge runs through the middle of the text's line.
void paint_group_box(HWND hwnd, HPS hps, const RECTL& r, const ControlColors& c) {
    const std::string text = window_text(hwnd);
    const LONG height = line_height(hps);
    const LONG edge = r.yTop - height / 2;
    // The top of a rectangle is exclusive, hence edge + 1. With yTop 100 and a line height of 16,
    // edge is 92 and the frame's highest row is 92.
    const RECTL frame{r.xLeft, r.yBottom, r.xRight, edge + 1};
    // A sunken bevel with a raised one just inside it gives the etched groove.
    look::bevel(hps, frame, look::Relief::Sunken);
    look::bevel(hps, look::inset(frame, 1), look::Relief::Raised);
    if (text.empty())
        return;
    RECTL label{r.xLeft + 6, r.yTop - height, r.xRight - 6, r.yTop};
    // This call draws nothing; it shrinks label to the extent of the text. The label is then
    // widened by 2 on each side and filled, which interrupts the frame's top edge around the text,
    // and xLeft is moved back so that the text starts where it was measured.
    WinDrawText(hps, LONG(text.size()), text.data(), &label, 0, 0,
                DT_QUERYEXTENT | DT_MNEMONIC | DT_TOP);
    label.xLeft -= 2;
    label.xRight += 2;
    look::fill(hps, label, c.back);
    label.xLeft += 2;
    WinDrawText(hps, LONG(text.size()), text.data(), &label, c.fore, c.back, DT_MNEMONIC | DT_TOP);
}

void paint_bitmap(HWND hwnd, HPS hps, const RECTL& r) {
    const auto id = resource_reference(window_text(hwnd));
    if (!id)
        return;
    const HBITMAP hbm = GpiLoadBitmap(hps, NULLHANDLE, *id, 0, 0);
    // Looked up only for its width and height, which centre the picture; the drawing itself uses
    // the bitmap handle.
    const auto* image = PmQueryResource<PMPALETTEIMAGE>(NULLHANDLE, *id);
    if (hbm == NULLHANDLE || !image)
        return;
    // The picture keeps its size, centred in the window.
    const POINTL at{r.xLeft + (look::width(r) - image->cx) / 2,
                    r.yBottom + (look::height(r) - image->cy) / 2};
    WinDrawBitmap(hps, hbm, nullptr, &at, 0, 0, DBM_NORMAL);
    GpiDeleteBitmap(hbm);
}

void paint_icon(HWND hwnd, HPS hps, const RECTL& r) {
    const auto id = resource_reference(window_text(hwnd));
    const PMICON* icon = id ? PmQueryResource<PMICON>(NULLHANDLE, *id) : nullptr;
    // The shorter side decides which image is asked for: a window 40 by 32 asks for 32.
    const int side = int(std::min(look::width(r), look::height(r)));
    const PMPALETTEIMAGE* image = icon ? best_image(*icon, side) : nullptr;
    if (!image)
        return;
    // Only the lower left corner is used; the opposite corner is worked out from the image's own
    // size, so the icon is not stretched.
    const RECTL at{r.xLeft + (look::width(r) - image->cx) / 2,
                   r.yBottom + (look::height(r) - image->cy) / 2, 0, 0};
    draw_image(hps, *image, {at.xLeft, at.yBottom, at.xLeft + image->cx, at.yBottom + image->cy});
}

// The right and top edges are exclusive, so the lines run at xRight - 1 and yTop - 1 to stay
// inside: a rectangle from 0 to 10 is outlined from 0 to 9.
void outline(HPS hps, const RECTL& r, LONG rgb) {
    look::line(hps, {r.xLeft, r.yBottom}, {r.xRight - 1, r.yBottom}, rgb);
    look::line(hps, {r.xRight - 1, r.yBottom}, {r.xRight - 1, r.yTop - 1}, rgb);
    look::line(hps, {r.xRight - 1, r.yTop - 1}, {r.xLeft, r.yTop - 1}, rgb);
    look::line(hps, {r.xLeft, r.yTop - 1}, {r.xLeft, r.yBottom}, rgb);
}

} // namespace

void paint_static(HWND hwnd, HPS hps, const StaticState& s) {
    // Comes before any drawing, because the colours handed to the helpers below are RGB values.
    look::use_rgb(hps);
    const RECTL r = window_rect(hwnd);
    const ControlColors c = control_colors(hwnd, look::kFace);
    const ULONG kind = s.style & SS_KINDMASK;
    // Frames and the rectangles in the foreground or shadow colour draw over what lies
    // beneath them; everything else first fills the window with its background.
    const bool transparent =
        kind == SS_FGNDFRAME || kind == SS_HALFTONEFRAME || kind == SS_BKGNDFRAME;
    if (!transparent)
        look::fill(hps, r, c.back);
    switch (kind) {
    case SS_TEXT: paint_text(hwnd, hps, r, s.style, c); break;
    case SS_GROUPBOX: paint_group_box(hwnd, hps, r, c); break;
    case SS_BITMAP: paint_bitmap(hwnd, hps, r); break;
    case SS_ICON: paint_icon(hwnd, hps, r); break;
    case SS_FGNDRECT: look::fill(hps, r, c.fore); break;
    case SS_HALFTONERECT: look::fill(hps, r, look::kShadow); break;
    case SS_FGNDFRAME: outline(hps, r, c.fore); break;
    case SS_HALFTONEFRAME: outline(hps, r, look::kShadow); break;
    case SS_BKGNDFRAME: outline(hps, r, c.back); break;
    // A kind without a case of its own shows just the background filled above.
    default: break;
    }
}

} // namespace pm::controls
