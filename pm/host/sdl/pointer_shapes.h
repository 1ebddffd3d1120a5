// The system pointer shapes pm asks for, as SDL cursors made on first use.
#pragma once

#include "host/host.h"

#include <SDL2/SDL_mouse.h>

#include <array>
#include <memory>

namespace pm::sdl {

class PointerShapes {
public:
    // Shows the shape; a shape SDL cannot make leaves the pointer as it is.
    void show(PointerShape shape);

private:
    struct CursorDeleter {
        void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
    };
    static constexpr std::size_t kShapes = std::size_t(PointerShape::Illegal) + 1;

    std::array<std::unique_ptr<SDL_Cursor, CursorDeleter>, kShapes> cursors_;
};

} // namespace pm::sdl
