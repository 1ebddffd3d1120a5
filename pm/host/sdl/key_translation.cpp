// The key table: SDL's physical keys against PM's virtual keys and PC scan codes.
#include "key_translation.h"

#include "pm/pmwin.h"

#include <algorithm>
#include <iterator>

namespace pm::sdl {

namespace {

// Keypad keys are virtual keys only while Num Lock is off; with it on they type digits.
enum class NumLockRole { Always, OnlyWithoutNumLock };

// One physical key. A vk of 0 marks a key without a virtual key, known to PM by its scan code and
// its text alone; a control of 0 means that derived_text has no fixed character for it.
struct KeyRow {
    SDL_Scancode sdl;
    int scan;
    int vk;
    NumLockRole role = NumLockRole::Always;
    char control = 0; // the character of a key whose character SDL never sends as text
};

// Short name for the keypad rows below, whose vk is dropped while Num Lock is on.
constexpr auto W = NumLockRole::OnlyWithoutNumLock;

// Scan codes are the PC keyboard's set 1 for the main block; the keys that set 1 reaches only
// through an E0 prefix have PM's own single-byte codes (0x5A..0x69, 0x7C..0x7F).
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, VK_ESC, NumLockRole::Always, '\x1b'},
    {SDL_SCANCODE_1, 0x02, 0},
    {SDL_SCANCODE_2, 0x03, 0},
    {SDL_SCANCODE_3, 0x04, 0},
    {SDL_SCANCODE_4, 0x05, 0},
    {SDL_SCANCODE_5, 0x06, 0},
    {SDL_SCANCODE_6, 0x07, 0},
    {SDL_SCANCODE_7, 0x08, 0},
    {SDL_SCANCODE_8, 0x09, 0},
    {SDL_SCANCODE_9, 0x0A, 0},
    {SDL_SCANCODE_0, 0x0B, 0},
    {SDL_SCANCODE_MINUS, 0x0C, 0},
    {SDL_SCANCODE_EQUALS, 0x0D, 0},
    {SDL_SCANCODE_BACKSPACE, 0x0E, VK_BACKSPACE, NumLockRole::Always, '\b'},
    {SDL_SCANCODE_TAB, 0x0F, VK_TAB, NumLockRole::Always, '\t'},
    {SDL_SCANCODE_Q, 0x10, 0},
    {SDL_SCANCODE_W, 0x11, 0},
    {SDL_SCANCODE_E, 0x12, 0},
    {SDL_SCANCODE_R, 0x13, 0},
    {SDL_SCANCODE_T, 0x14, 0},
    {SDL_SCANCODE_Y, 0x15, 0},
    {SDL_SCANCODE_U, 0x16, 0},
    {SDL_SCANCODE_I, 0x17, 0},
    {SDL_SCANCODE_O, 0x18, 0},
    {SDL_SCANCODE_P, 0x19, 0},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, 0},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, 0},
    {SDL_SCANCODE_RETURN, 0x1C, VK_NEWLINE, NumLockRole::Always, '\r'},
    {SDL_SCANCODE_LCTRL, 0x1D, VK_CTRL},
    {SDL_SCANCODE_A, 0x1E, 0},
    {SDL_SCANCODE_S, 0x1F, 0},
    {SDL_SCANCODE_D, 0x20, 0},
    {SDL_SCANCODE_F, 0x21, 0},
    {SDL_SCANCODE_G, 0x22, 0},
    {SDL_SCANCODE_H, 0x23, 0},
    {SDL_SCANCODE_J, 0x24, 0},
    {SDL_SCANCODE_K, 0x25, 0},
    {SDL_SCANCODE_L, 0x26, 0},
    {SDL_SCANCODE_SEMICOLON, 0x27, 0},
    {SDL_SCANCODE_APOSTROPHE, 0x28, 0},
    {SDL_SCANCODE_GRAVE, 0x29, 0},
    {SDL_SCANCODE_LSHIFT, 0x2A, VK_SHIFT},
    {SDL_SCANCODE_BACKSLASH, 0x2B, 0},
    {SDL_SCANCODE_NONUSHASH, 0x2B, 0},
    {SDL_SCANCODE_Z, 0x2C, 0},
    {SDL_SCANCODE_X, 0x2D, 0},
    {SDL_SCANCODE_C, 0x2E, 0},
    {SDL_SCANCODE_V, 0x2F, 0},
    {SDL_SCANCODE_B, 0x30, 0},
    {SDL_SCANCODE_N, 0x31, 0},
    {SDL_SCANCODE_M, 0x32, 0},
    {SDL_SCANCODE_COMMA, 0x33, 0},
    {SDL_SCANCODE_PERIOD, 0x34, 0},
    {SDL_SCANCODE_SLASH, 0x35, 0},
    {SDL_SCANCODE_RSHIFT, 0x36, VK_SHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, 0},
    {SDL_SCANCODE_LALT, 0x38, VK_ALT},
    {SDL_SCANCODE_SPACE, 0x39, VK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, VK_CAPSLOCK},
    {SDL_SCANCODE_F1, 0x3B, VK_F1},
    {SDL_SCANCODE_F2, 0x3C, VK_F2},
    {SDL_SCANCODE_F3, 0x3D, VK_F3},
    {SDL_SCANCODE_F4, 0x3E, VK_F4},
    {SDL_SCANCODE_F5, 0x3F, VK_F5},
    {SDL_SCANCODE_F6, 0x40, VK_F6},
    {SDL_SCANCODE_F7, 0x41, VK_F7},
    {SDL_SCANCODE_F8, 0x42, VK_F8},
    {SDL_SCANCODE_F9, 0x43, VK_F9},
    {SDL_SCANCODE_F10, 0x44, VK_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, VK_SCRLLOCK},
    {SDL_SCANCODE_KP_7, 0x47, VK_HOME, W},
    {SDL_SCANCODE_KP_8, 0x48, VK_UP, W},
    {SDL_SCANCODE_KP_9, 0x49, VK_PAGEUP, W},
    {SDL_SCANCODE_KP_MINUS, 0x4A, 0},
    {SDL_SCANCODE_KP_4, 0x4B, VK_LEFT, W},
    {SDL_SCANCODE_KP_5, 0x4C, 0},
    {SDL_SCANCODE_KP_6, 0x4D, VK_RIGHT, W},
    {SDL_SCANCODE_KP_PLUS, 0x4E, 0},
    {SDL_SCANCODE_KP_1, 0x4F, VK_END, W},
    {SDL_SCANCODE_KP_2, 0x50, VK_DOWN, W},
    {SDL_SCANCODE_KP_3, 0x51, VK_PAGEDOWN, W},
    {SDL_SCANCODE_KP_0, 0x52, VK_INSERT, W},
    {SDL_SCANCODE_KP_PERIOD, 0x53, VK_DELETE, W},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, 0},
    {SDL_SCANCODE_F11, 0x57, VK_F11},
    {SDL_SCANCODE_F12, 0x58, VK_F12},
    {SDL_SCANCODE_KP_ENTER, 0x5A, VK_ENTER, NumLockRole::Always, '\r'},
    {SDL_SCANCODE_RCTRL, 0x5B, VK_CTRL},
    {SDL_SCANCODE_KP_DIVIDE, 0x5C, 0},
    {SDL_SCANCODE_PRINTSCREEN, 0x5D, VK_PRINTSCRN},
    {SDL_SCANCODE_RALT, 0x5E, VK_ALT},
    {SDL_SCANCODE_PAUSE, 0x5F, VK_PAUSE},
    {SDL_SCANCODE_HOME, 0x60, VK_HOME},
    {SDL_SCANCODE_UP, 0x61, VK_UP},
    {SDL_SCANCODE_PAGEUP, 0x62, VK_PAGEUP},
    {SDL_SCANCODE_LEFT, 0x63, VK_LEFT},
    {SDL_SCANCODE_RIGHT, 0x64, VK_RIGHT},
    {SDL_SCANCODE_END, 0x65, VK_END},
    {SDL_SCANCODE_DOWN, 0x66, VK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, 0x67, VK_PAGEDOWN},
    {SDL_SCANCODE_INSERT, 0x68, VK_INSERT},
    {SDL_SCANCODE_DELETE, 0x69, VK_DELETE},
    {SDL_SCANCODE_APPLICATION, 0x7C, 0},
    {SDL_SCANCODE_LGUI, 0x7E, 0},
    {SDL_SCANCODE_RGUI, 0x7F, 0},
};

// Looks a key up by its physical position, so the keyboard layout plays no part. The result points
// into the constant table and is null for a key that has no row.
const KeyRow* find_row(SDL_Scancode scancode) {
    const auto row = std::find_if(std::begin(kKeys), std::end(kKeys),
                                  [&](const KeyRow& r) { return r.sdl == scancode; });
    return row == std::end(kKeys) ? nullptr : row;
}

// F13..F24 have no PC scan code but PM has virtual keys for them.
int function_key_vk(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        // Counts on both SDL's codes and PM's being consecutive: F13 gives VK_F12 + 1 and F24
        // gives VK_F12 + 12.
        return VK_F12 + 1 + (scancode - SDL_SCANCODE_F13);
    }
    return 0;
}

} // namespace

// Finds the key's row, then adjusts its virtual key for Num Lock, Shift and AltGr. The scan code
// is never adjusted, as it names the physical key: Shift+Tab is VK_BACKTAB but still scan 0x0F.
KeyIdentity identify_key(const SDL_Keysym& key) {
    const KeyRow* row = find_row(key.scancode);
    if (!row) {
        // Scan 0 stands for no PC scan code. A key that is neither in the table nor F13..F24 comes
        // out as {0, 0}.
        return {function_key_vk(key.scancode), 0};
    }
    int vk = row->vk;
    // Keypad 7 is VK_HOME with Num Lock off; with it on, vk is 0 and scan 0x47 remains, which also
    // makes may_type_text true for it.
    if (row->role == NumLockRole::OnlyWithoutNumLock && (key.mod & KMOD_NUM)) {
        vk = 0;
    }
    if (vk == VK_TAB && (key.mod & KMOD_SHIFT)) {
        vk = VK_BACKTAB;
    }
    // With a layout that has AltGr, the right Alt key is a shift level of its own.
    if (row->sdl == SDL_SCANCODE_RALT && key.sym == SDLK_MODE) {
        vk = VK_ALTGRAF;
    }
    return {vk, row->scan};
}

// Asks identify_key, not the table, so that the modifiers count: a keypad digit passes only with
// Num Lock on. Space is the one key that has a virtual key and types a character too. Keys unknown
// to the table pass as well, since their vk is 0.
bool may_type_text(const SDL_Keysym& key) {
    const int vk = identify_key(key).vk;
    return vk == 0 || vk == VK_SPACE;
}

// Each KMOD mask covers the left and the right key, so either one sets the flag. Caps Lock, Num
// Lock and AltGr's KMOD_MODE are not carried over.
Modifiers modifiers_from(Uint16 sdl_mod) {
    Modifiers modifiers = Modifiers::None;
    if (sdl_mod & KMOD_SHIFT) {
        modifiers = modifiers | Modifiers::Shift;
    }
    if (sdl_mod & KMOD_CTRL) {
        modifiers = modifiers | Modifiers::Ctrl;
    }
    if (sdl_mod & KMOD_ALT) {
        modifiers = modifiers | Modifiers::Alt;
    }
    return modifiers;
}

// Supplies the character for a key press that came without text. Fixed characters from the table
// come first, whatever modifiers are held, so Ctrl+Enter still gives '\r'. Otherwise only Ctrl
// with a printable ASCII key yields something, and that is the plain character: Ctrl+C gives "c",
// not the control code 0x03.
std::string derived_text(const SDL_Keysym& key) {
    if (const KeyRow* row = find_row(key.scancode); row && row->control) {
        return std::string(1, row->control);
    }
    // Without Ctrl a missing SDL_TEXTINPUT means the key makes no character (or an input method
    // took it and will send the text on its own): nothing to derive.
    if (!(key.mod & KMOD_CTRL) || key.sym < 0x20 || key.sym > 0x7E) {
        return {};
    }
    char c = static_cast<char>(key.sym);
    // Shift and Caps Lock cancel each other: Ctrl+Shift+C gives "C", and with Caps Lock on as well
    // it gives "c". key.sym carries no shift level, so the case has to be worked out here.
    const bool upper = ((key.mod & KMOD_SHIFT) != 0) != ((key.mod & KMOD_CAPS) != 0);
    if (upper && c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    return std::string(1, c);
}

// Builds pm's event from SDL's. `following_text` is the text that belongs to this press, if there
// was one; when it is set, even to an empty string, derived_text is not asked.
KeyEvent key_event(const SDL_KeyboardEvent& event, std::optional<std::string> following_text) {
    const KeyIdentity identity = identify_key(event.keysym);
    KeyEvent key;
    key.vk = identity.vk;
    key.scan = identity.scan;
    key.modifiers = modifiers_from(event.keysym.mod);
    // A release carries identity and modifiers but no text, so a character is not delivered a
    // second time when the key goes up.
    if (event.type == SDL_KEYUP) {
        key.action = KeyAction::Release;
        return key;
    }
    // SDL reports a held key as further key-down events with `repeat` set; these carry text like
    // the first press.
    key.action = event.repeat ? KeyAction::Repeat : KeyAction::Press;
    key.text = following_text ? std::move(*following_text) : derived_text(event.keysym);
    return key;
}

} // namespace pm::sdl
