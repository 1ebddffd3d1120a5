// Turns SDL key events into pm key events: PM virtual keys, PC scan codes, modifiers, text.
#pragma once

#include "host/host.h"

#include <SDL2/SDL_events.h>

#include <optional>
#include <string>

namespace pm::sdl {

// A physical key as PM names it: `vk` is a VK_ code (0 for a key that only makes characters)
// and `scan` the PC keyboard's scan code as PM reports it (0 when the key has none).
struct KeyIdentity {
    int vk = 0;
    int scan = 0;
};

KeyIdentity identify_key(const SDL_Keysym& key);
// Whether the key can type text at all: character keys and the space bar. A text that SDL
// queues behind another key (an input method committing on Enter) is not that key's.
bool may_type_text(const SDL_Keysym& key);
Modifiers modifiers_from(Uint16 sdl_mod);

// The character a key press makes when SDL sends no SDL_TEXTINPUT for it: SDL drops control
// characters, so Enter, Tab, Backspace and Esc get theirs here, and Ctrl with a printable key
// gets that key's character (Ctrl+C is 'c', as PM reports it with KC_CTRL). Empty otherwise.
std::string derived_text(const SDL_Keysym& key);

// The pm event for an SDL_KEYDOWN or SDL_KEYUP. `following_text` is the SDL_TEXTINPUT that SDL
// queued right behind this press (it belongs to the same press); without one the text is
// derived_text's.
KeyEvent key_event(const SDL_KeyboardEvent& event, std::optional<std::string> following_text);

} // namespace pm::sdl
