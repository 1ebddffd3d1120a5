// Joining WM_CHAR's surrogate halves: whole pairs, the ends of the planes, and halves alone.
#include "text/surrogates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pm::text {
namespace {

struct Typing {
    const char* name;
    std::vector<char32_t> units; // the WM_CHAR characters in the order they come
    std::u32string typed;        // the code points the window types for them
};

TEST(SurrogateJoiner, JoinsPairsAndDropsHalvesAlone) {
    const Typing cases[] = {
        {"BMP characters pass at once", {U'a', 0xE9, 0xFFFD, 0xE000}, U"a\u00E9\uFFFD\uE000"},
        {"first character past the BMP", {0xD800, 0xDC00}, U"\U00010000"},
        {"last code point", {0xDBFF, 0xDFFF}, U"\U0010FFFF"},
        {"an emoji between letters", {U'x', 0xD83D, 0xDE00, U'y'}, U"x\U0001F600y"},
        {"a low half alone is dropped", {U'a', 0xDC00, U'b'}, U"ab"},
        {"a high half before a letter is dropped", {0xD83D, U'b'}, U"b"},
        {"a second high half replaces the first", {0xD83D, 0xD800, 0xDC00}, U"\U00010000"},
        {"a pair's low half is not used twice", {0xD83D, 0xDE00, 0xDE00}, U"\U0001F600"},
    };
    for (const Typing& t : cases) {
        SurrogateJoiner joiner;
        std::u32string typed;
        for (char32_t unit : t.units)
            if (const std::optional<char32_t> c = joiner.join(unit))
                typed += *c;
        EXPECT_EQ(typed, t.typed) << t.name;
    }
}

} // namespace
} // namespace pm::text
