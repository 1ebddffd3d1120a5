// The frame's layout of its frame controls as SWP records: what WM_FORMATFRAME fills.
#pragma once

#include "base/geometry.h"
#include "pm/pmtypes.h"

#include <span>

namespace pm::controls {

// Sizes of the frame's parts in pixels, from the system values.
struct FrameMetrics {
    int border = 0;       // each side: sizing, dialog or thin border, or none
    int title_height = 0; // the row of the system menu, title bar and min/max buttons
    int button_width = 0; // each min/max button; the system-menu button is square
    int menu_height = 0;  // the action bar below the title row
    int vscroll_width = 0;
    int hscroll_height = 0;
};

// The metrics of a frame with these FCF_ flags.
FrameMetrics frame_metrics(ULONG create_flags);

// The frame's controls; NULLHANDLE for those it does not have.
struct FrameControls {
    HWND sysmenu = NULLHANDLE;
    HWND titlebar = NULLHANDLE;
    HWND minmax = NULLHANDLE;
    HWND menu = NULLHANDLE;
    HWND vscroll = NULLHANDLE;
    HWND hscroll = NULLHANDLE;
    HWND client = NULLHANDLE;

    // How many of them exist: the frame's answer to WM_QUERYFRAMECTLCOUNT.
    int count() const;
};

enum class FrameShape { Normal, Minimized };

struct FrameLayoutInput {
    Size frame;
    FrameMetrics metrics;
    FrameControls controls;
    int minmax_buttons = 0; // buttons in the min/max control
    FrameShape shape = FrameShape::Normal;
};

// Fills one record per existing control into `out` (frame coordinates), in the order system
// menu, title bar, min/max, menu, vertical and horizontal scroll bar, client; stops when `out`
// is full. Returns the number of records filled. `client` receives the client's rectangle
// (what is left inside the other controls, also when there is no client window). A minimized
// frame hides every control. Parts never get a negative size.
int format_frame(const FrameLayoutInput& in, std::span<SWP> out, RECTL* client);

} // namespace pm::controls
