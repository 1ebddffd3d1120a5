// Which entry of an accelerator table a key stroke matches: the pure rule.
#pragma once

#include "core/char_message.h"
#include "pm/pmmenu.h"

#include <span>

namespace pm::menus {

// The character the key makes without modifiers on the PC keyboard's main block, from its
// scan code (lower case for letters), or 0 for a key outside it.
char unmodified_character(UCHAR scan);

// The first entry that the stroke matches, or nullptr. Only key presses match. AF_VIRTUALKEY
// and AF_SCANCODE entries need exactly their AF_SHIFT / AF_CONTROL / AF_ALT held. AF_CHAR
// entries need exactly their Ctrl and Alt, and Shift only when they name it; the character is
// compared ignoring ASCII case, first as typed and, when the typed one is no letter or digit
// (with Ctrl held an X11 keyboard may give a control code or nothing), as the key's
// unmodified character.
const ACCEL* match_accelerator(std::span<const ACCEL> table, const CharMessage& stroke);

} // namespace pm::menus
