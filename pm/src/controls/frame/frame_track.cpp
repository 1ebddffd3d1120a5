// Moving and sizing the frame with the pointer: WM_TRACKFRAME, the sizing border's edges and
// their pointer shapes.
#include "controls/frame/frame.h"

#include "pm/pmframe.h"

#include <algorithm>

namespace pm::controls {

namespace {

// A frame is never sized smaller than its title row and a little of the client.
constexpr int kMinTrackWidth = 100;
constexpr int kMinTrackHeight = 40;

Point pointer_now() {
    POINTL p{};
    WinQueryPointerPos(HWND_DESKTOP, &p);
    return {int(p.x), int(p.y)};
}

// The position is relative to the frame's parent while pointer_now is relative to the desktop, so
// tracking combines them only through pointer differences.
Rect frame_rect(HWND frame) {
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    return Rect::from_size(swp.x, swp.y, swp.cx, swp.cy);
}

// The start rectangle with the tracked edges moved by (dx, dy), y up.
Rect tracked_rect(const FrameTrack& t, int dx, int dy) {
    Rect r = t.rect_start;
    if (t.edges == TF_MOVE)
        return r.translated(dx, dy);
    if (t.edges & TF_LEFT)
        r.x0 = std::min(r.x0 + dx, r.x1 - kMinTrackWidth);
    if (t.edges & TF_RIGHT)
        r.x1 = std::max(r.x1 + dx, r.x0 + kMinTrackWidth);
    if (t.edges & TF_BOTTOM)
        r.y0 = std::min(r.y0 + dy, r.y1 - kMinTrackHeight);
    if (t.edges & TF_TOP)
        r.y1 = std::max(r.y1 + dy, r.y0 + kMinTrackHeight);
    return r;
}

} // namespace

void track_begin(HWND frame, FrameState& s, ULONG edges) {
    // TF_MOVE is all four edge bits together, so the mask drops other tracking flags and lets
    // later code compare with TF_MOVE. Nonzero edges also mark a drag as in progress.
    edges &= TF_MOVE;
    if (!edges)
        return;
    s.track = {edges, pointer_now(), frame_rect(frame)};
    // With the capture, moves and the button release still reach the frame when the pointer is
    // outside it.
    WinSetCapture(HWND_DESKTOP, frame);
    WinSetPointer(HWND_DESKTOP,
                  WinQuerySysPointer(HWND_DESKTOP,
                                     edges == TF_MOVE ? SPTR_MOVE : pointer_for_edges(edges),
                                     FALSE));
}

MRESULT track_info(HWND frame, ULONG edges, TRACKINFO* info) {
    if (!info)
        return MRFROMLONG(FALSE);
    const LONG cx_screen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cy_screen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const Rect now = frame_rect(frame);
    *info = {};
    info->cxBorder = info->cyBorder = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    info->cxGrid = info->cyGrid = info->cxKeyboard = info->cyKeyboard = 1;
    info->rclTrack = {now.x0, now.y0, now.x1, now.y1};
    info->rclBoundary = {0, 0, cx_screen, cy_screen};
    // The same minimum that tracked_rect enforces.
    info->ptlMinTrackSize = {kMinTrackWidth, kMinTrackHeight};
    info->ptlMaxTrackSize = {cx_screen, cy_screen};
    info->fs = edges;
    return MRFROMLONG(TRUE);
}

bool track_follow(HWND frame, FrameState& s) {
    if (!s.track.edges)
        return false;
    const Point p = pointer_now();
    const Rect r =
        tracked_rect(s.track, p.x - s.track.pointer_start.x, p.y - s.track.pointer_start.y);
    const Rect now = frame_rect(frame);
    // Skips the call when nothing changed, and asks for SWP_SIZE only when the size differs, so
    // that a plain move does not resize the frame.
    if (r != now) {
        const bool sized = r.width() != now.width() || r.height() != now.height();
        WinSetWindowPos(frame, NULLHANDLE, r.x0, r.y0, r.width(), r.height(),
                        SWP_MOVE | (sized ? SWP_SIZE : 0));
    }
    const LONG shape = s.track.edges == TF_MOVE ? SPTR_MOVE : pointer_for_edges(s.track.edges);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, shape, FALSE));
    return true;
}

// Follows the pointer once more to take in the release position. The track is cleared before the
// capture is released, so a message caused by the release finds no drag.
bool track_end(HWND frame, FrameState& s) {
    if (!s.track.edges)
        return false;
    track_follow(frame, s);
    s.track = {};
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    return true;
}

// For a 200 by 100 frame with border 4 and corner 20, point (2, 50) gives the left edge, (2, 90)
// left and top, and (10, 50) nothing because it is inside the border.
ULONG border_edges_at(Size frame, int border, int corner, Point p) {
    const bool inside =
        p.x >= border && p.x < frame.width - border && p.y >= border && p.y < frame.height - border;
    if (border <= 0 || inside || p.x < 0 || p.y < 0 || p.x >= frame.width || p.y >= frame.height)
        return 0;
    // A point on the border lies within `border` of the edge it belongs to; within `corner`
    // of a second edge it takes that edge too, so that a corner sizes both ways.
    corner = std::max(corner, border);
    ULONG edges = 0;
    if (p.x < corner)
        edges |= TF_LEFT;
    else if (p.x >= frame.width - corner)
        edges |= TF_RIGHT;
    if (p.y < corner)
        edges |= TF_BOTTOM;
    else if (p.y >= frame.height - corner)
        edges |= TF_TOP;
    return edges;
}

// Opposite corners share a shape: top left and bottom right one diagonal, the other two the other.
// Edges of 0 would give the vertical shape, so callers rule that out first.
LONG pointer_for_edges(ULONG edges) {
    const bool horizontal = edges & (TF_LEFT | TF_RIGHT);
    const bool vertical = edges & (TF_TOP | TF_BOTTOM);
    if (horizontal && vertical) {
        const bool nw_se =
            ((edges & TF_LEFT) && (edges & TF_TOP)) || ((edges & TF_RIGHT) && (edges & TF_BOTTOM));
        return nw_se ? SPTR_SIZENWSE : SPTR_SIZENESW;
    }
    return horizontal ? SPTR_SIZEWE : SPTR_SIZENS;
}

} // namespace pm::controls
