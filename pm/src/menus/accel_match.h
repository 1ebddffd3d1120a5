// Which entry of an accelerator table a key stroke matches: the pure rule.
#pragma once

#include "pm/pmmenu.h"

#include <span>

namespace pm::menus {

// A WM_CHAR message's parts.
struct KeyStroke {
    USHORT fs = 0;        // KC_ flags
    USHORT character = 0; // the UTF-16 unit, when KC_CHAR
    USHORT vk = 0;        // when KC_VIRTUALKEY
    UCHAR scan = 0;       // when KC_SCANCODE
};
KeyStroke key_stroke(MPARAM mp1, MPARAM mp2);

// The character the key makes without modifiers on the PC keyboard's main block, from its
// scan code (lower case for letters), or 0 for a key outside it.
char unmodified_character(UCHAR scan);

// The first entry that the stroke matches, or nullptr. Only key presses match. AF_VIRTUALKEY
// and AF_SCANCODE entries need exactly their AF_SHIFT / AF_CONTROL / AF_ALT held. AF_CHAR
// entries need exactly their Ctrl and Alt, and Shift only when they name it; the character is
// compared ignoring ASCII case, first as typed and, when the typed one is no letter or digit
// (with Ctrl held an X11 keyboard may give a control code or nothing), as the key's
// unmodified character.
const ACCEL* match_accelerator(std::span<const ACCEL> table, const KeyStroke& stroke);

} // namespace pm::menus
