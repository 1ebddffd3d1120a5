// The backing surface of a top-level window, and the presentation spaces drawing on it.
#include "windraw/window_surface.h"

#include "gpi/window_ps.h"
#include "look/look.h"

#include <algorithm>

namespace pm {

// New pixels show the frame's pale gray until a window paints them.
WindowSurface::WindowSurface(Size size) : surface_(size, look::kFace) {}

WindowSurface::~WindowSurface() {
    for (HPS hps : spaces_)
        gpi::destroy_ps(hps);
}

PixelsView WindowSurface::pixels() const {
    const gfx::Bitmap& b = surface_.bitmap();
    return {b.data(), b.width(), b.height(), b.stride()};
}

// Windows keep their places relative to the window's lower left corner (PM's origin), so the
// pixels that stay valid stay at the bottom of the surface, whose rows count from the top.
void WindowSurface::resize(Size size) {
    const gfx::Bitmap old = surface_.bitmap();
    surface_.resize(size, look::kFace);
    surface_.painter().blit(old, old.bounds(), {0, size.height - old.height()});
}

Region WindowSurface::take_damage() {
    return surface_.take_damage();
}

bool WindowSurface::release(HPS hps) {
    const auto it = std::find(spaces_.begin(), spaces_.end(), hps);
    if (it == spaces_.end())
        return false;
    spaces_.erase(it);
    return true;
}

} // namespace pm
