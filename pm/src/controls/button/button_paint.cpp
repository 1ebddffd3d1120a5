// Painting the button variants: the push button's face with its default outline, the check
// box's box and mark, the radio button's circle and dot; text, mnemonic, focus and the
// disabled look.
#include "controls/button/button.h"

#include "controls/control_support.h"
#include "look/look.h"
#include "pm/pmbutton.h"
#include "pm/pmgpi.h"

#include <algorithm>
#include <string>

namespace pm::controls {

namespace {

// The side of a check box's box and a radio button's circle.
constexpr LONG kMarkSide = 13;
// The gap between the box or circle and the text.
constexpr LONG kTextGap = 5;

// Draws the text in r with `flags` and returns where it went (for the focus rectangle).
RECTL draw_label(HWND hwnd, HPS hps, const RECTL& r, ULONG flags) {
    const std::string text = window_text(hwnd);
    RECTL extent = r;
    WinDrawText(hps, LONG(text.size()), text.data(), &extent, 0, 0,
                flags | DT_MNEMONIC | DT_QUERYEXTENT);
    RECTL at = r;
    const ControlColors c = control_colors(hwnd, look::kFace);
    WinDrawText(hps, LONG(text.size()), text.data(), &at, c.fore, c.back, flags | DT_MNEMONIC);
    return extent;
}

// The box or circle's square, at the left and centred vertically.
RECTL mark_square(const RECTL& r) {
    const LONG y = r.yBottom + (look::height(r) - kMarkSide) / 2;
    return {r.xLeft + 1, y, r.xLeft + 1 + kMarkSide, y + kMarkSide};
}

void label_beside_mark(HWND hwnd, HPS hps, const RECTL& r, const ButtonState& s) {
    const RECTL label{r.xLeft + 1 + kMarkSide + kTextGap, r.yBottom, r.xRight - 1, r.yTop};
    const RECTL extent = draw_label(hwnd, hps, label, DT_LEFT | DT_VCENTER);
    if (s.focused)
        look::focus_rect(hps, {extent.xLeft - 2, std::max(r.yBottom, extent.yBottom - 1),
                               std::min(r.xRight, extent.xRight + 2),
                               std::min(r.yTop, extent.yTop + 1)});
}

// The check mark: a short stroke down to the right and a long one up, two pixels thick.
void check_mark(HPS hps, const RECTL& box, LONG rgb) {
    const LONG x = box.xLeft + 3, y = box.yBottom + 6;
    for (LONG t = 0; t < 2; ++t) {
        look::line(hps, {x, y - t}, {x + 2, y - 2 - t}, rgb);
        look::line(hps, {x + 2, y - 2 - t}, {x + 7, y + 3 - t}, rgb);
    }
}

// What a check box and a radio button start with: the background filled, and where the box or
// circle goes.
struct MarkedButton {
    RECTL r;    // the window
    RECTL mark; // the box or circle's square
    bool enabled;
    LONG mark_fill; // white, or the face colour while pushed in or disabled
};

MarkedButton begin_marked(HWND hwnd, HPS hps, const ButtonState& s) {
    look::use_rgb(hps);
    const RECTL r = window_rect(hwnd);
    look::fill(hps, r, control_colors(hwnd, look::kFace).back);
    const bool enabled = WinIsWindowEnabled(hwnd) != FALSE;
    return {r, mark_square(r), enabled, s.hilite || !enabled ? look::kFace : look::kWindow};
}

void ellipse(HPS hps, const RECTL& r, LONG rgb, LONG control) {
    GpiSetColor(hps, rgb);
    const POINTL from{r.xLeft, r.yBottom};
    const POINTL to{r.xRight - 1, r.yTop - 1};
    GpiMove(hps, &from);
    GpiBox(hps, control, &to, look::width(r), look::height(r));
}

} // namespace

void paint_push_button(HWND hwnd, HPS hps, const ButtonState& s) {
    look::use_rgb(hps);
    RECTL r = window_rect(hwnd);
    // The default button's heavier outline takes one more pixel all round.
    if (WinQueryWindowULong(hwnd, QWL_STYLE) & BS_DEFAULT) {
        look::fill(hps, r, look::kDark);
        r = look::inset(r, 1);
    }
    look::button(hps, r, s.hilite ? look::Relief::Sunken : look::Relief::Raised);
    RECTL face = look::inset(r, 2);
    if (s.hilite) {
        face.xLeft += 1;
        face.xRight += 1;
        face.yBottom -= 1;
        face.yTop -= 1;
    }
    std::string text = window_text(hwnd);
    WinDrawText(hps, LONG(text.size()), text.data(), &face, control_colors(hwnd, look::kFace).fore,
                look::kFace, DT_CENTER | DT_VCENTER | DT_MNEMONIC);
    if (s.focused)
        look::focus_rect(hps, look::inset(r, 3));
}

void paint_check_box(HWND hwnd, HPS hps, const ButtonState& s) {
    const MarkedButton b = begin_marked(hwnd, hps, s);
    look::fill(hps, b.mark, b.mark_fill);
    look::bevel(hps, b.mark, look::Relief::Sunken);
    look::bevel(hps, look::inset(b.mark, 1), look::Relief::Sunken, look::kDark, look::kFace);
    if (s.check)
        check_mark(hps, b.mark, b.enabled ? look::kDark : look::kDisabledGlyph);
    label_beside_mark(hwnd, hps, b.r, s);
}

void paint_radio_button(HWND hwnd, HPS hps, const ButtonState& s) {
    const MarkedButton b = begin_marked(hwnd, hps, s);
    ellipse(hps, b.mark, b.mark_fill, DRO_FILL);
    ellipse(hps, b.mark, look::kShadow, DRO_OUTLINE);
    if (s.check)
        ellipse(hps, look::inset(b.mark, 4), b.enabled ? look::kDark : look::kDisabledGlyph,
                DRO_OUTLINEFILL);
    label_beside_mark(hwnd, hps, b.r, s);
}

} // namespace pm::controls
