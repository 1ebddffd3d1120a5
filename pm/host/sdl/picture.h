// The host's own copy of a top-level window's pixels, kept so it can repaint without pm.
#pragma once

#include "host/host.h"

#include <SDL2/SDL_surface.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace pm::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// pm's pixel view is valid only during present(); the host keeps what it needs for an expose,
// a window that is shown later, and composing the virtual desktop.
class Picture {
public:
    Picture() = default;
    // The SDL surface points into pixels_, so a copy would point into the wrong buffer.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Copies the damaged parts of `view` (surface coordinates, rows from the top) and returns
    // what changed, clipped to the picture. A view of another size replaces the picture whole
    // and the whole picture counts as changed.
    std::vector<Rect> update(const PixelsView& view, std::span<const Rect> damaged);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    std::uint32_t pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
    // An SDL surface over the pixels (XRGB8888), for blits; null while the picture is empty.
    SDL_Surface* surface() const { return surface_.get(); }

private:
    void reshape(int width, int height);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    SurfacePtr surface_;
};

} // namespace pm::sdl
