// SDL key events to pm key events: virtual keys, scan codes, modifiers and the merged text.
#include "sdl/key_translation.h"

#include "pm/pmwin.h"

#include <gtest/gtest.h>

namespace pm::sdl {
namespace {

// Feeds hand-built SDL key events to key_event and may_type_text, with no window or event loop. A
// press in SDL can be followed by a separate text event; key_event takes that text as its second
// argument and merges both into one KeyEvent. may_type_text looks at the key alone and tells
// whether such text can be expected. The tables give the expected result for presses, and the last
// test covers repeats and releases.
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    // Empty when no text event follows the press, which is not the same as the key having no text
    // in the result.
    std::optional<std::string> following_text;
    // 0 for keys that are known by their character alone; space has both a virtual key and a text.
    int vk;
    // PM's scan code, not SDL's number; 0 when the key has none. The separate cursor keys differ
    // from the keypad: Up is 0x61, keypad 8 is 0x48.
    int scan;
    // Left and right are not told apart, and the lock keys and AltGr leave no trace here.
    Modifiers modifiers;
    std::string text;
};

// Without a text event, Ctrl with a letter makes its text from the key itself, and Shift or Caps
// Lock makes it a capital: "c", "C", "V". A plain letter without one stays empty, because an input
// method has taken it. Enter, Backspace, Esc and Tab bring their control character themselves. Num
// Lock decides what keypad 8 is: VK_UP with no text when off, the character "8" with no virtual
// key when on.
const KeyCase kPresses[] = {
    {"letter with its text", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a", 0, 0x1E, Modifiers::None, "a"},
    {"shifted letter", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A", 0, 0x1E, Modifiers::Shift, "A"},
    {"Ctrl+1 keeps SDL's text", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, "1", 0, 0x02, Modifiers::Ctrl,
     "1"},
    {"Ctrl+letter has no SDL text", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, std::nullopt, 0, 0x2E,
     Modifiers::Ctrl, "c"},
    {"Ctrl+Shift+letter", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL | KMOD_LSHIFT, std::nullopt, 0, 0x2E,
     Modifiers::Ctrl | Modifiers::Shift, "C"},
    {"Ctrl+letter with Caps Lock", SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL | KMOD_CAPS, std::nullopt, 0,
     0x2F, Modifiers::Ctrl, "V"},
    {"Alt+letter", SDL_SCANCODE_F, SDLK_f, KMOD_LALT, "f", 0, 0x21, Modifiers::Alt, "f"},
    {"letter taken by an input method", SDL_SCANCODE_E, SDLK_e, KMOD_NONE, std::nullopt, 0, 0x12,
     Modifiers::None, ""},
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, std::nullopt, VK_NEWLINE, 0x1C,
     Modifiers::None, "\r"},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, std::nullopt, VK_ENTER, 0x5A,
     Modifiers::None, "\r"},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, std::nullopt, VK_BACKSPACE,
     0x0E, Modifiers::None, "\b"},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, std::nullopt, VK_ESC, 0x01,
     Modifiers::None, "\x1b"},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, std::nullopt, VK_TAB, 0x0F, Modifiers::None,
     "\t"},
    {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, std::nullopt, VK_BACKTAB, 0x0F,
     Modifiers::Shift, "\t"},
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, " ", VK_SPACE, 0x39, Modifiers::None, " "},
    {"F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE, std::nullopt, VK_F5, 0x3F, Modifiers::None, ""},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, std::nullopt, VK_F12, 0x58, Modifiers::None, ""},
    {"F13 has no scan code", SDL_SCANCODE_F13, SDLK_F13, KMOD_NONE, std::nullopt, VK_F12 + 1, 0,
     Modifiers::None, ""},
    {"Shift+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_RSHIFT, std::nullopt, VK_F10, 0x44,
     Modifiers::Shift, ""},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, std::nullopt, VK_LEFT, 0x63, Modifiers::None,
     ""},
    {"Ctrl+Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, std::nullopt, VK_UP, 0x61, Modifiers::Ctrl,
     ""},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, std::nullopt, VK_DELETE, 0x69,
     Modifiers::None, ""},
    {"keypad 8 without Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, std::nullopt, VK_UP,
     0x48, Modifiers::None, ""},
    {"keypad 8 with Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8", 0, 0x48,
     Modifiers::None, "8"},
    {"left Shift itself", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt, VK_SHIFT,
     0x2A, Modifiers::Shift, ""},
    {"right Alt as Alt", SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, std::nullopt, VK_ALT, 0x5E,
     Modifiers::Alt, ""},
    {"right Alt as AltGr", SDL_SCANCODE_RALT, SDLK_MODE, KMOD_MODE, std::nullopt, VK_ALTGRAF, 0x5E,
     Modifiers::None, ""},
    {"AltGr character", SDL_SCANCODE_Q, SDLK_q, KMOD_MODE, "@", 0, 0x10, Modifiers::None, "@"},
    {"unknown key", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, "\xc3\xa9", 0, 0,
     Modifiers::None, "\xc3\xa9"},
};

SDL_KeyboardEvent sdl_key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod,
                          Uint8 repeat = 0) {
    // Zeroes the fields that are not set below, such as the timestamp and the window.
    SDL_KeyboardEvent key{};
    key.type = type;
    // Derived from the type, so that a test cannot build an event whose type and state disagree.
    key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    key.repeat = repeat;
    key.keysym.scancode = scancode;
    key.keysym.sym = sym;
    key.keysym.mod = mod;
    return key;
}

TEST(KeyTranslation, PressesGetVirtualKeyScanCodeModifiersAndText) {
    for (const KeyCase& c : kPresses) {
        SCOPED_TRACE(c.name);
        const KeyEvent key =
            key_event(sdl_key(SDL_KEYDOWN, c.scancode, c.sym, c.mod), c.following_text);
        EXPECT_EQ(key.action, KeyAction::Press);
        EXPECT_EQ(key.vk, c.vk);
        EXPECT_EQ(key.scan, c.scan);
        // Compared as numbers, so that a failure prints the bits; a stray extra modifier fails as
        // well as a missing one.
        EXPECT_EQ(unsigned(key.modifiers), unsigned(c.modifiers));
        EXPECT_EQ(key.text, c.text);
    }
}

// Return is refused although its press has the text "\r", since key_event supplies that without a
// text event. Keypad 4 is listed twice with the same key, so only Num Lock can tell the rows
// apart. An unknown key is accepted because text may still follow it, as in the last row of
// kPresses.
TEST(KeyTranslation, OnlyCharacterKeysAndSpaceTypeText) {
    const struct {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        bool types;
    } cases[] = {
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, true},
        {SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM, true},
        {SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE, false},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, false},
        {SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE, false},
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_NONE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        SDL_Keysym key{};
        key.scancode = c.scancode;
        key.sym = c.sym;
        key.mod = c.mod;
        EXPECT_EQ(may_type_text(key), c.types);
    }
}

TEST(KeyTranslation, RepeatAndReleaseKeepTheKeyButReleaseHasNoText) {
    // The repeat count of 1 is all that sets this apart from a first press; the text stays, so a
    // held key goes on typing.
    const KeyEvent repeat =
        key_event(sdl_key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, KMOD_NONE, 1), "x");
    EXPECT_EQ(repeat.action, KeyAction::Repeat);
    EXPECT_EQ(repeat.text, "x");

    // Return is a telling choice: its press yields "\r" with no text event, so the empty text
    // below comes from the release. Ctrl is still down and still reported.
    const KeyEvent release =
        key_event(sdl_key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL), std::nullopt);
    EXPECT_EQ(release.action, KeyAction::Release);
    EXPECT_EQ(release.vk, VK_NEWLINE);
    EXPECT_EQ(release.scan, 0x1C);
    EXPECT_EQ(unsigned(release.modifiers), unsigned(Modifiers::Ctrl));
    EXPECT_EQ(release.text, "");
}

} // namespace
} // namespace pm::sdl
