// WM_CHAR's parameters decoded once, for every control and service that reads keys.
#pragma once

#include "pm/pmwin.h"

namespace pm {

// A WM_CHAR message's parts: mp1 carries the flags and the scan code, mp2 the character and
// the virtual key.
struct CharMessage {
    USHORT fs = 0;  // KC_ flags
    USHORT ch = 0;  // the UTF-16 unit; meaningful with KC_CHAR
    USHORT vk = 0;  // the VK_ code; meaningful with KC_VIRTUALKEY
    UCHAR scan = 0; // the PC scan code; meaningful with KC_SCANCODE

    static CharMessage from(MPARAM mp1, MPARAM mp2) {
        return {CHARMSG_FS(mp1), CHARMSG_CHR(mp2), CHARMSG_VKEY(mp2), CHARMSG_SCANCODE(mp1)};
    }
    bool shift() const { return fs & KC_SHIFT; }
    bool ctrl() const { return fs & KC_CTRL; }
    bool alt() const { return fs & KC_ALT; }
};

} // namespace pm
