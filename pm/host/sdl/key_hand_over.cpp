// Telling SDL's own key releases and presses around a focus move from the user's.
#include "key_hand_over.h"

#include <array>

namespace pm::sdl {

namespace {

bool is_focus_event(const SDL_Event& event, Uint8 which) {
    return event.type == SDL_WINDOWEVENT && event.window.event == which;
}

// Key and focus events tell what the user did; exposures and pointer motion may come between.
bool is_telling(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ||
           is_focus_event(event, SDL_WINDOWEVENT_FOCUS_LOST) ||
           is_focus_event(event, SDL_WINDOWEVENT_FOCUS_GAINED);
}

// The queue after a made-up release reads: more releases, the window's focus loss, another
// window's focus gain, the presses of the held modifiers. Anything else that tells means that
// the user's own input came first.
bool pressed_again_after_a_move(const SDL_KeyboardEvent& up, const SDL_Event* ahead, int count) {
    enum class Stage { Releases, Lost, Presses } stage = Stage::Releases;
    for (int i = 0; i < count; ++i) {
        const SDL_Event& e = ahead[i];
        if (!is_telling(e)) {
            continue;
        }
        switch (stage) {
        case Stage::Releases:
            if (is_focus_event(e, SDL_WINDOWEVENT_FOCUS_LOST) && e.window.windowID == up.windowID) {
                stage = Stage::Lost;
            } else if (e.type != SDL_KEYUP) {
                return false;
            }
            break;
        case Stage::Lost:
            if (!is_focus_event(e, SDL_WINDOWEVENT_FOCUS_GAINED)) {
                return false;
            }
            stage = Stage::Presses;
            break;
        case Stage::Presses:
            if (e.type != SDL_KEYDOWN || e.key.repeat) {
                return false;
            }
            if (e.key.keysym.scancode == up.keysym.scancode) {
                return true;
            }
            break;
        }
    }
    return false;
}

} // namespace

bool KeyHandOver::drops_release(const SDL_KeyboardEvent& up) {
    // A few dozen events hold the releases of every key a hand can hold and the move.
    std::array<SDL_Event, 64> ahead;
    const int count = SDL_PeepEvents(ahead.data(), int(ahead.size()), SDL_PEEKEVENT, SDL_FIRSTEVENT,
                                     SDL_LASTEVENT);
    if (!pressed_again_after_a_move(up, ahead.data(), count)) {
        return false;
    }
    carried_.insert(up.keysym.scancode);
    return true;
}

bool KeyHandOver::drops_press(const SDL_KeyboardEvent& down) {
    return !down.repeat && carried_.erase(down.keysym.scancode) > 0;
}

} // namespace pm::sdl
