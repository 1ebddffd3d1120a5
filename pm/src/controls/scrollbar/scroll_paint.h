// Drawing a scroll bar through GPI: arrows, shaft and slider in the gray 3-D look.
#pragma once

#include "base/geometry.h"
#include "controls/scrollbar/scroll_model.h"
#include "pm/pmtypes.h"

namespace pm::controls {

enum class Enabled { No, Yes };

// Everything the picture of a bar depends on.
struct ScrollView {
    Orientation orientation = Orientation::Vertical;
    Size size;           // of the window
    ScrollLayout layout; // along the bar, as ScrollModel::layout gives it
    Enabled enabled = Enabled::Yes;
    ScrollPart pressed = ScrollPart::None; // drawn pushed in
};

// Draws the whole bar into hps (any presentation space whose window coordinates are the
// bar's); leaves the space in RGB mode.
void paint_scroll_bar(HPS hps, const ScrollView& view);

} // namespace pm::controls
