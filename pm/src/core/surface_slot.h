// The backing surface of a top-level window as the window manager sees it: the drawing code
// fills the slot, the window manager sizes it and hands its damage to the host.
#pragma once

#include "base/region.h"
#include "host/host.h"
#include "pm/pmtypes.h"

#include <memory>

namespace pm {

// Implemented by the drawing code (a surface of 32-bit pixels). Surface coordinates have rows
// from the top; the window manager converts from PM's y-up window coordinates.
class SurfaceSlot {
public:
    virtual ~SurfaceSlot() = default;
    virtual PixelsView pixels() const = 0;
    // The top-level window changed size; content that still fits is kept.
    virtual void resize(Size size) = 0;
    // What changed since the last call, and forget it.
    virtual Region take_damage() = 0;
};

// The slot of a top-level window, or nullptr (not a top-level window, or none made yet).
SurfaceSlot* surface_slot(HWND top_level);
// Gives a top-level window its slot; false when hwnd is not a top-level window.
bool set_surface_slot(HWND top_level, std::unique_ptr<SurfaceSlot> slot);
// Presents every top-level window's damage to the host now. The loop also does this before it
// waits for input, so drawing code normally needs not call it.
void present_damage();

} // namespace pm
