// ASCII letter case, control characters and trimming.
#include "text/ascii.h"
#include "text/words.h"

#include <gtest/gtest.h>

namespace pm::text {
namespace {

// Feeds literal inputs to the ASCII case, control character and trimming helpers and compares the
// results exactly. The tests share no state, so their order does not matter. Many inputs sit at
// the edge of a range, where a bound that is off by one shows up as a failure.
TEST(AsciiCase, FoldsOnlyAsciiLetters) {
    struct Pair {
        char32_t upper;
        char32_t lower;
    };
    // '@' and '[' stand just outside A to Z, '`' and '{' just outside a to z, so folding must
    // return all four unchanged.
    for (const Pair p :
         {Pair{U'A', U'a'}, Pair{U'Z', U'z'}, Pair{U'@', U'@'}, Pair{U'[', U'['}, Pair{U'`', U'`'},
          Pair{U'{', U'{'}, Pair{U'\u00C9', U'\u00C9'}, Pair{U'\uFF21', U'\uFF21'}})
        EXPECT_EQ(lower_ascii(p.upper), p.lower) << std::uint32_t(p.upper);
    EXPECT_EQ(upper_ascii('a'), 'A');
    EXPECT_EQ(upper_ascii('z'), 'Z');
    EXPECT_EQ(upper_ascii('{'), '{');
    EXPECT_EQ(lower_ascii(static_cast<unsigned short>('Q')), 'q');

    EXPECT_EQ(lowered_ascii("MiXeD \xC3\x89t\xC3\xA9 09"), "mixed \xC3\x89t\xC3\xA9 09");
    EXPECT_EQ(uppered_ascii("MiXeD \xC3\xA9 09"), "MIXED \xC3\xA9 09");
    EXPECT_TRUE(equal_ignoring_case("Helv", "HELV"));
    EXPECT_FALSE(equal_ignoring_case("Helv", "Helve"));
    EXPECT_FALSE(equal_ignoring_case("\xC3\xA9", "\xC3\x89"));
    EXPECT_TRUE(less_ignoring_case("apple", "Banana"));
    EXPECT_FALSE(less_ignoring_case("Banana", "apple"));
    // Strings that differ only in case count as equal, so neither is less; sorting by this order
    // relies on that.
    EXPECT_FALSE(less_ignoring_case("ABC", "abc"));
}

TEST(Words, ControlCharacters) {
    for (char32_t c : {U'\0', U'\t', U'\x1F', U'\x7F', U'\x80', U'\x9F'})
        EXPECT_TRUE(is_control(c)) << std::uint32_t(c);
    // Space, '~' and U+00A0 border the control ranges 0 to 0x1F and 0x7F to 0x9F from outside.
    for (char32_t c : {U' ', U'~', U'\u00A0', U'\u00E9', U'\u200D', U'\U0001F600'})
        EXPECT_FALSE(is_control(c)) << std::uint32_t(c);
}

TEST(Words, Trimmed) {
    struct Trim {
        std::string_view text;
        std::string_view blanks;
        std::string_view trimmed;
    };
    const Trim cases[] = {
        {"  Bold \t", kWhiteSpace, "Bold"},
        {"\r\nline\n", kWhiteSpace, "line"},
        {"a b", kWhiteSpace, "a b"},
        {" \t ", kWhiteSpace, ""},
        {"", kWhiteSpace, ""},
        {" x\r", " \t", "x\r"}, // only the blanks asked for go
        {"\tx y\t", " \t", "x y"},
    };
    for (const Trim& t : cases)
        EXPECT_EQ(trimmed(t.text, t.blanks), t.trimmed) << '"' << t.text << '"';
}

} // namespace
} // namespace pm::text
