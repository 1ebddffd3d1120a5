// Copies the damaged parts of pm's surfaces into the host's picture of each window.
#include "picture.h"

#include <cstring>

namespace pm::sdl {

// Keeps the picture in step with the pixel view it is handed. update() clips each damaged
// rectangle and copies it row by row, then returns the clipped parts so that the caller can
// repaint just those. A view of another size goes through reshape() first, which renews the buffer
// and the SDL surface over it together.
std::vector<Rect> Picture::update(const PixelsView& view, std::span<const Rect> damaged) {
    std::vector<Rect> copied;
    if (!view.pixels || view.width <= 0 || view.height <= 0) {
        return copied;
    }
    const bool reshaped = view.width != width_ || view.height != height_;
    if (reshaped) {
        reshape(view.width, view.height);
    }
    const Rect whole = bounds();
    const std::span<const Rect> parts = reshaped ? std::span<const Rect>(&whole, 1) : damaged;
    for (const Rect& part : parts) {
        const Rect clip = part.intersected(bounds());
        if (clip.empty()) {
            continue;
        }
        const std::size_t row_bytes = std::size_t(clip.width()) * sizeof(std::uint32_t);
        for (int y = clip.y0; y < clip.y1; ++y) {
            // The view's rows lie stride pixels apart, the picture's exactly width_.
            std::memcpy(&pixels_[std::size_t(y) * width_ + clip.x0],
                        view.pixels + std::size_t(y) * view.stride + clip.x0, row_bytes);
        }
        copied.push_back(clip);
    }
    return copied;
}

void Picture::reshape(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(std::size_t(width) * height, 0);
    // The surface borrows the buffer, which assign may have moved.
    surface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), width, height, 32,
                                                      width * int(sizeof(std::uint32_t)),
                                                      SDL_PIXELFORMAT_RGB888));
}

} // namespace pm::sdl
