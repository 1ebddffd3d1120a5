// The frame window class (WC_FRAME): its state, its procedure and what its own frame controls
// ask of it.
#pragma once

#include "base/geometry.h"
#include "controls/frame/frame_layout.h"
#include "core/control_state.h"
#include "pm/pmframe.h"
#include "pm/pmres.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"

namespace pm::controls {

// A move or size of the frame by the pointer (WM_TRACKFRAME) while button 1 is down.
struct FrameTrack {
    ULONG edges = 0;     // TF_ flags; 0 when no track is in progress
    Point pointer_start; // desktop coordinates at the press
    Rect rect_start;     // the frame's rectangle then, in its parent's coordinates
};

// The state of one frame, kept in its window record.
struct FrameState : ControlState {
    ULONG flags = 0;              // FCF_ flags of the controls made so far
    HMODULE hmod = NULLHANDLE;    // where its resources come from
    ULONG resource_id = 0;        // their id (the frame's window id)
    const PMICON* icon = nullptr; // FCF_ICON's icon, when the program has one
    bool active = false;          // the title bar shows the active look
    FrameTrack track;
};

MRESULT EXPENTRY frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The classes of the frame's own buttons; programs never make them themselves.
inline constexpr PCSZ kSysMenuButtonClass = "PM_FrameSysMenuButton";
inline constexpr PCSZ kMinMaxClass = "PM_FrameMinMax";

MRESULT EXPENTRY title_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY sysmenu_button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY minmax_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The state of the frame `frame`, or nullptr when it is no frame of ours.
FrameState* frame_state(HWND frame);
// The frame's controls as they exist now.
FrameControls frame_controls(HWND frame);
// How many buttons the frame's min/max control shows (FCF_MINBUTTON, FCF_MAXBUTTON).
int minmax_button_count(ULONG flags);

// Makes the controls `flags` names that the frame does not have yet (not the client).
void create_frame_controls(HWND frame, FrameState& state, ULONG flags, PCSZ title);
// Asks the frame (through its current procedure, so that a subclass takes part) for the
// layout of its controls and applies exactly the records it returns.
void update_frame_layout(HWND frame);

// Tracking by the pointer (frame_track.cpp).
void track_begin(HWND frame, FrameState& state, ULONG edges);
// Follows the pointer; false when no track is in progress.
bool track_follow(HWND frame, FrameState& state);
bool track_end(HWND frame, FrameState& state);
// WM_QUERYTRACKINFO: the limits that tracking and a restored placement keep to.
MRESULT track_info(HWND frame, ULONG edges, TRACKINFO* info);
// The TF_ edges that a press at p (frame coordinates) on the sizing border grabs; 0 when p is
// not on it. Near a corner both of its edges are grabbed.
ULONG border_edges_at(Size frame, int border, int corner, Point p);
// The system pointer that shows a size along those edges.
LONG pointer_for_edges(ULONG edges);

// Painting (frame_paint.cpp).
void paint_frame(HWND frame, const FrameState& state);

} // namespace pm::controls
