// Painting the frame itself: its border in the 3-D look, or its icon while minimized. The
// frame controls paint themselves; the frame clips them out (WS_CLIPCHILDREN).
#include "controls/frame/frame.h"

#include "controls/frame/frame_icon.h"
#include "look/look.h"
#include "windraw/spaces.h"

namespace pm::controls {

namespace {

void paint_border(HPS hps, const RECTL& r, int border) {
    look::fill(hps, r, look::kFace);
    if (border <= 0)
        return;
    if (border < 3) {
        look::bevel(hps, r, look::Relief::Raised, look::kShadow, look::kDark);
        return;
    }
    // Raised on the outside, a step down to the client inside: the frame reads as a plate
    // that the client is set into.
    look::bevel(hps, r, look::Relief::Raised, look::kLight, look::kDark);
    look::bevel(hps, look::inset(r, 1), look::Relief::Raised, look::kFace, look::kShadow);
    look::bevel(hps, look::inset(r, border - 1), look::Relief::Sunken);
}

// The icon of a minimized frame: the program's own, else the system-menu picture.
void paint_icon(HPS hps, const RECTL& r, const FrameState& s) {
    look::button(hps, r, look::Relief::Raised);
    const int room = int(std::min(look::width(r), look::height(r))) - 8;
    const PMPALETTEIMAGE* image = s.icon ? best_image(*s.icon, room) : nullptr;
    if (!image)
        image = &sysmenu_picture();
    const LONG cx = std::min<LONG>(image->cx, room);
    const LONG cy = std::min<LONG>(image->cy, room);
    const LONG x = r.xLeft + (look::width(r) - cx) / 2;
    const LONG y = r.yBottom + (look::height(r) - cy) / 2;
    draw_image(hps, *image, {x, y, x + cx, y + cy});
}

} // namespace

void paint_frame(HWND frame, const FrameState& s) {
    const PaintSpace space(frame);
    const HPS hps = space.hps();
    look::use_rgb(hps);
    RECTL r{};
    WinQueryWindowRect(frame, &r);
    if (WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED)
        paint_icon(hps, r, s);
    else
        paint_border(hps, r, frame_metrics(s.flags).border);
}

} // namespace pm::controls
