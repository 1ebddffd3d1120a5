// The backing surface of a top-level window, and the presentation spaces drawing on it.
#pragma once

#include "core/surface_slot.h"
#include "gfx/surface.h"
#include "pm/pmtypes.h"

#include <vector>

namespace pm {

// Fills the window manager's surface slot with a gfx::Surface. The presentation spaces made on
// the surface are ended with it, so that none outlives the pixels it draws into.
class WindowSurface : public SurfaceSlot {
public:
    explicit WindowSurface(Size size);
    ~WindowSurface() override;
    // Presentation spaces point into the surface: neither copied nor moved.
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    PixelsView pixels() const override;
    // Keeps the pixels both sizes share, anchored at the window's lower left corner.
    void resize(Size size) override;
    Region take_damage() override;

    gfx::Surface& surface() { return surface_; }
    // Spaces on this surface: added when made, forgotten when ended.
    void adopt(HPS hps) { spaces_.push_back(hps); }
    // Whether hps was made on this surface (and is forgotten now).
    bool release(HPS hps);

private:
    gfx::Surface surface_;
    std::vector<HPS> spaces_;
};

} // namespace pm
