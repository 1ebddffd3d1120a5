// Our clipboard text on its way to the desktop, shared with the thread that serves it.
#pragma once

#include "base/utf8.h"

#include <memory>
#include <string>
#include <string_view>

namespace pm {

// CF_TEXT's bytes as the program wrote them (CR LF line ends, not checked), held by `keeper`
// (a memory block's pages, a string) for as long as anyone holds the text; it may be let go on
// any thread. The desktop gets desktop_form(), a whole pass over the text: the host makes it on
// the thread that serves the desktop, not on pm's.
struct OutgoingText {
    std::shared_ptr<const void> keeper;
    std::string_view cf_text;

    // A text of its own, for writes that are not a block of the program's.
    static OutgoingText of(std::string text) {
        auto held = std::make_shared<const std::string>(std::move(text));
        const std::string_view bytes = *held;
        return {std::move(held), bytes};
    }
};

// What the desktop gets: valid UTF-8 with LF line ends (NULs kept).
inline std::string desktop_form(const OutgoingText& text) {
    return utf8::normalize(text.cf_text, utf8::LineEnd::Lf);
}

} // namespace pm
