// Key strokes that a test plays to a window through the headless host, as a table of cases
// spells them: virtual keys with modifiers, and characters typed.
#pragma once

#include "host/headless/headless_host.h"

#include <string>
#include <variant>
#include <vector>

namespace pm::testing {

struct Press {
    int vk;
    Modifiers mods = Modifiers::None;
};
struct Type {
    std::string text;
    Modifiers mods = Modifiers::None;
};
using KeyAction = std::variant<Press, Type>;

inline void play_keys(HeadlessHost& host, const std::vector<KeyAction>& actions) {
    for (const KeyAction& a : actions) {
        if (const auto* p = std::get_if<Press>(&a))
            host.key(p->vk, p->mods);
        else
            host.type(std::get<Type>(a).text, std::get<Type>(a).mods);
    }
}

} // namespace pm::testing
