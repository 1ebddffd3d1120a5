// PM's system pointers mapped to SDL's system cursors.
#include "pointer_shapes.h"

namespace pm::sdl {

namespace {

// Shows a pointer shape through the SDL cursor that system_cursor() picks for it. show() makes
// that cursor the first time it is wanted and keeps it in cursors_, indexed by the shape's value,
// so a later call only sets it again.
SDL_SystemCursor system_cursor(PointerShape shape) {
    switch (shape) {
    case PointerShape::Arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case PointerShape::Text: return SDL_SYSTEM_CURSOR_IBEAM;
    case PointerShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case PointerShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case PointerShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case PointerShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case PointerShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case PointerShape::Move: return SDL_SYSTEM_CURSOR_SIZEALL;
    case PointerShape::Illegal: return SDL_SYSTEM_CURSOR_NO;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

} // namespace

void PointerShapes::show(PointerShape shape) {
    auto& cursor = cursors_[std::size_t(shape)];
    // A slot left empty by a failed creation is tried again here.
    if (!cursor) {
        cursor.reset(SDL_CreateSystemCursor(system_cursor(shape)));
    }
    if (cursor) {
        SDL_SetCursor(cursor.get());
    }
}

} // namespace pm::sdl
