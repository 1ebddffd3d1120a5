// The key events SDL makes up when its keyboard focus moves from one window of ours to another.
#pragma once

#include <SDL2/SDL_events.h>

#include <set>

namespace pm::sdl {

// As its keyboard focus leaves a window SDL lets every held key go, and as the focus comes to
// the next window it presses the held modifiers again. Between two windows of ours (a menu
// taking the keyboard on a bare X server, pm giving it back) neither is the user's doing: a
// menu opened by Alt and a letter that saw Alt go down again would close at Alt's real release.
class KeyHandOver {
public:
    // Whether this release, just taken from SDL's queue, is SDL's own ahead of a move to
    // another window of ours that presses the same key again; the queue shows it, since SDL
    // queues the release, the move and the press in one go.
    bool drops_release(const SDL_KeyboardEvent& up);
    // Whether this press is the one that a dropped release announced.
    bool drops_press(const SDL_KeyboardEvent& down);

private:
    std::set<SDL_Scancode> carried_; // keys held across a move, their next press still queued
};

} // namespace pm::sdl
