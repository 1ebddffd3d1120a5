// Mnemonic markers: the label as shown, where the marked character is in it, and which typed
// characters choose it.
#include "text/mnemonic.h"

#include <gtest/gtest.h>

namespace pm::text {
namespace {

struct Marked {
    std::string_view raw;
    std::string_view shown;
    std::optional<std::size_t> at;
    std::size_t length;
    char32_t key;
};

TEST(Mnemonic, ParsesLabels) {
    const Marked cases[] = {
        {"~Open", "Open", 0, 1, U'o'},
        {"Save ~As", "Save As", 5, 1, U'a'},
        {"E~xit", "Exit", 1, 1, U'x'},
        {"No mark", "No mark", std::nullopt, 0, 0},
        {"a ~~ tilde", "a ~ tilde", std::nullopt, 0, 0},
        {"~~~B", "~B", 1, 1, U'b'},
        {"end~", "end~", std::nullopt, 0, 0},
        {"~A and ~B", "A and B", 0, 1, U'a'},
        {"~\u00C9diter", "\u00C9diter", 0, 2, U'\u00C9'}, // letters past ASCII keep their case
        {"Gr\u00FC~\u00DFe", "Gr\u00FC\u00DFe", 4, 2, U'\u00DF'},
        {"~\xF0\x9F\x98\x80 smile", "\xF0\x9F\x98\x80 smile", 0, 4, U'\U0001F600'},
        {"", "", std::nullopt, 0, 0},
    };
    for (const Marked& m : cases) {
        const MnemonicLabel label = parse_mnemonic(m.raw);
        EXPECT_EQ(label.shown, m.shown) << m.raw;
        EXPECT_EQ(label.mnemonic, m.at) << m.raw;
        EXPECT_EQ(label.mnemonic_length, m.length) << m.raw;
        EXPECT_EQ(label.key, m.key) << m.raw;
    }
}

TEST(Mnemonic, MatchesTypedCharacters) {
    struct Typed {
        std::string_view raw;
        char32_t typed;
        bool chooses;
    };
    const Typed cases[] = {
        {"~Open", U'o', true},
        {"~Open", U'O', true},
        {"~open", U'O', true},
        {"~Open", U'p', false},
        {"a ~~b", U'b', false},
        {"No mark", U'n', false},
        {"No mark", 0, false},
        {"~\u00E9t\u00E9", U'\u00E9', true},
        {"~\u00E9t\u00E9", U'\u00C9', false}, // no case folding past ASCII
        {"~\u00E9t\u00E9", 0xC3, false},      // the first byte of its UTF-8 is not the character
    };
    for (const Typed& t : cases)
        EXPECT_EQ(mnemonic_matches(t.raw, t.typed), t.chooses)
            << t.raw << " typed U+" << std::hex << std::uint32_t(t.typed);
}

} // namespace
} // namespace pm::text
