// Reads the store's text code point by code point from any insertion point, for layout,
// painting and the word motions of the edit control.
#pragma once

#include "mle/text_store.h"

#include <optional>

namespace pm::mle {

// Valid while the store is not changed. Leaves hold whole code points, so a character never
// spans two chunks.
class CharReader {
public:
    CharReader(const TextStore& store, Ipt at);

    // The character at the current place, or none at the end of the text.
    std::optional<char32_t> peek() const;
    // Moves past the current character; false at the end of the text.
    bool advance();
    Ipt ipt() const { return ipt_; }
    // The bytes of the current character (empty at the end).
    std::string_view bytes() const;

private:
    void settle();

    ChunkCursor cursor_;
    std::string_view chunk_;
    std::size_t offset_ = 0;
    Ipt ipt_ = 0;
    bool at_end_ = false;
};

// Whether a character separates words for the Ctrl+arrow motions, double-click and word wrap.
bool is_word_space(char32_t c);

} // namespace pm::mle
