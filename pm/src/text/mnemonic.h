// Mnemonic markers in control and menu texts: "~x" marks x as the key that chooses the item,
// "~~" shows one tilde.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pm::inline text {

struct MnemonicLabel {
    std::string shown;                   // the text as drawn: markers taken out
    std::optional<std::size_t> mnemonic; // byte offset in `shown` of the marked character
    std::size_t mnemonic_length = 0;     // its length in bytes (a whole UTF-8 character)
    char32_t key = 0;                    // the marked character, A-Z made a-z; 0 for none
};

// Reads the markers of `raw`: the first "~x" marks x, a later one is taken out but marks
// nothing; a "~" at the very end is shown as it is.
MnemonicLabel parse_mnemonic(std::string_view raw);

// Whether the character `typed` (a WM_CHAR code point) chooses the label `raw`: its marked
// character, letter case not counted in ASCII.
bool mnemonic_matches(std::string_view raw, char32_t typed);

} // namespace pm::inline text
