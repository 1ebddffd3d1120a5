// WM_CHAR's UTF-16: a character past U+FFFF comes as two messages, its high then its low
// surrogate, and the window that takes them joins the halves back into one code point.
#pragma once

#include <optional>

namespace pm::inline text {

// Feeds a window's WM_CHAR units in order and hands back whole code points. A half without its
// partner (a low surrogate with no high one before it, or a high one followed by anything but a
// low one) is dropped: it is what is left of a pair whose other message went elsewhere, say to
// the window that had the focus a moment before, and typing U+FFFD for it would put in a
// character the user never typed.
class SurrogateJoiner {
public:
    // The code point that `unit` completes: a BMP character at once, nothing for a high
    // surrogate (its low half follows) or a dropped half.
    std::optional<char32_t> join(char32_t unit);

private:
    char16_t high_ = 0; // the high surrogate waiting for its low one, 0 for none
};

} // namespace pm::inline text
