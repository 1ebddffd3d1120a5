// The key releases and presses that SDL makes up around a focus move, told from the user's: the
// queue as SDL leaves it behind a release, and what of it is dropped.
#include "sdl/key_hand_over.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace pm::sdl {
namespace {

// Only the events subsystem is started and no window is created, so these ids are mere numbers in
// the events: the cases move the focus from kMain to kMenu, and kOther takes no part in the move.
constexpr Uint32 kMain = 1, kMenu = 2, kOther = 3;

// Fields not set here stay zero, keysym.sym included, so the cases tell keys apart by scancode
// alone.
SDL_Event key(Uint32 type, SDL_Scancode scancode, Uint32 window, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    return e;
}
SDL_Event focus(SDL_WindowEventID which, Uint32 window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(which);
    e.window.windowID = window;
    return e;
}
SDL_Event exposed(Uint32 window) {
    return focus(SDL_WINDOWEVENT_EXPOSED, window);
}
SDL_Event motion(Uint32 window) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    return e;
}

// kCases copies these while the file's globals are initialised, in order of definition, so they
// must stay above it.
const SDL_Event kAltUp = key(SDL_KEYUP, SDL_SCANCODE_LALT, kMain);
const SDL_Event kLetterUp = key(SDL_KEYUP, SDL_SCANCODE_C, kMain);
const SDL_Event kLost = focus(SDL_WINDOWEVENT_FOCUS_LOST, kMain);
const SDL_Event kGained = focus(SDL_WINDOWEVENT_FOCUS_GAINED, kMenu);
const SDL_Event kAltAgain = key(SDL_KEYDOWN, SDL_SCANCODE_LALT, kMenu);

struct HandOverCase {
    const char* name;
    SDL_Event release;            // taken from the queue and judged
    std::vector<SDL_Event> queue; // what SDL has queued behind it
    bool release_dropped;
    int presses_dropped; // of the presses in the queue
};

// A release is expected to be dropped only when the queue holds its window's focus loss, then a
// gain, then a fresh press of the same scancode. Exposures, motion and other releases may lie
// between. Each case that expects false breaks one of these conditions.
const HandOverCase kCases[] = {
    {"Alt held while a menu takes the focus",
     kAltUp,
     {kLetterUp, kLost, kGained, kAltAgain},
     true,
     1},
    {"exposures and motion between",
     kAltUp,
     {exposed(kMenu), kLost, motion(kMenu), kGained, exposed(kMenu), kAltAgain},
     true,
     1},
    {"a letter is not pressed again: its release stays",
     kLetterUp,
     {kAltUp, kLost, kGained, kAltAgain},
     false,
     0},
    {"the focus went to another program", kAltUp, {kLost}, false, 0},
    {"the user's own release, then a key",
     kAltUp,
     {key(SDL_KEYDOWN, SDL_SCANCODE_X, kMain), kLost, kGained, kAltAgain},
     false,
     0},
    {"another window's focus loss",
     kAltUp,
     {focus(SDL_WINDOWEVENT_FOCUS_LOST, kOther), kGained, kAltAgain},
     false,
     0},
    {"a different key pressed after the move",
     kAltUp,
     {kLost, kGained, key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, kMenu)},
     false,
     0},
    {"a held key's repeat is the user's",
     kAltUp,
     {kLost, kGained, key(SDL_KEYDOWN, SDL_SCANCODE_LALT, kMenu, 1)},
     false,
     0},
};

class KeyHandOverTest : public ::testing::TestWithParam<HandOverCase> {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    // The queue belongs to the whole process, and a failed assertion can leave events in it, so it
    // is emptied before the subsystem goes.
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
};

TEST_P(KeyHandOverTest, DropsWhatSdlMadeUpAndNothingElse) {
    const HandOverCase& c = GetParam();
    // Pushed from a copy, as SDL_PushEvent takes a non-const pointer; 1 means really queued, while
    // 0 would mean filtered out.
    for (SDL_Event e : c.queue)
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    KeyHandOver hand_over;
    // The queue must be filled first, since the release is judged by what follows it. The presses
    // must still be there afterwards for the loop below to count, and the same object has to judge
    // both.
    EXPECT_EQ(hand_over.drops_release(c.release.key), c.release_dropped);
    int dropped = 0;
    for (SDL_Event e; SDL_PollEvent(&e);)
        if (e.type == SDL_KEYDOWN && hand_over.drops_press(e.key))
            ++dropped;
    EXPECT_EQ(dropped, c.presses_dropped);
    // Once dropped, the press is forgotten: the user's next press of the key is the user's.
    EXPECT_FALSE(hand_over.drops_press(kAltAgain.key));
}

INSTANTIATE_TEST_SUITE_P(Queues, KeyHandOverTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HandOverCase>& info) {
                             std::string name;
                             // GoogleTest allows no spaces or punctuation here, so "another
                             // window's focus loss" becomes "anotherwindowsfocusloss"; names must
                             // still differ once stripped.
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
} // namespace pm::sdl
