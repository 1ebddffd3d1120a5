// The line WinDrawText draws: line ends, word breaks, mnemonic markers, the bytes used.
#include "awkward_utf8.h"
#include "gpi/text_line.h"
#include "pm/pmgpi.h"

#include <gtest/gtest.h>

#include <optional>

namespace pm::gpi {
namespace {

// Every byte 10 pixels wide, so that widths can be read off the texts.
int ten_per_byte(std::string_view s) {
    // Width counts bytes, not characters: a four-byte emoji measures 40, so two of them fit in 90
    // and a third does not.
    return int(s.size()) * 10;
}

struct LineCase {
    const char* name;
    std::string_view text;
    ULONG flags;
    int width;
    std::string shown;
    // Bytes taken from `text`, including what is not shown: "one\r\ntwo" shows 3 bytes but uses 5,
    // because the line end is used too.
    std::size_t consumed;
    // Byte offset into `shown`, not into `text`, so "E~xit" gives 1, where the x stands once the
    // tilde is gone. Empty means that no character is marked.
    std::optional<std::size_t> mnemonic = std::nullopt;
    // In bytes as well: 2 for an accented letter that UTF-8 encodes in two.
    std::size_t mnemonic_length = 0;
};

TEST(TextLine, ChoosesTheFirstLineAndCountsWhatItUsed) {
    // In the last row the text is 90 wide with its tildes but 70 without them, so it fits a width
    // of 70 exactly and no break is made, yet all 9 bytes count as used.
    const LineCase cases[] = {
        {"whole text", "Clp 3", 0, 10, "Clp 3", 5},
        {"empty", "", DT_WORDBREAK, 50, "", 0},
        {"stops at LF", "one\ntwo", 0, 500, "one", 4},
        {"stops at CR LF", "one\r\ntwo", 0, 500, "one", 5},
        {"stops at a lone CR", "one\rtwo", 0, 500, "one", 4},
        {"no break when it fits", "two words", DT_WORDBREAK, 90, "two words", 9},
        {"breaks after the last word that fits", "one two three", DT_WORDBREAK, 75, "one two", 8},
        {"skips the blanks at the break", "one   two", DT_WORDBREAK, 50, "one", 6},
        {"a word too wide is cut between characters", "unbreakable word", DT_WORDBREAK, 30, "unb",
         3},
        {"a word too wide for one character takes one", "wide", DT_WORDBREAK, 5, "w", 1},
        {"emoji are whole characters", "\U0001F600\U0001F600\U0001F600", DT_WORDBREAK, 90,
         "\U0001F600\U0001F600", 8},
        {"a mark stays with its letter", "e\u0301e\u0301e\u0301", DT_WORDBREAK, 40, "e\u0301", 3},
        {"a joined emoji is one character", "\U0001F468\u200D\U0001F469x", DT_WORDBREAK, 50,
         "\U0001F468\u200D\U0001F469", 11},
        {"a skin tone stays with its emoji", "\U0001F44D\U0001F3FD\U0001F44D", DT_WORDBREAK, 90,
         "\U0001F44D\U0001F3FD", 8},
        {"blanks up to the line end are used with it", "one two  \nx", DT_WORDBREAK, 70, "one two",
         10},
        {"without DT_WORDBREAK wide text stays", "one two three", 0, 10, "one two three", 13},
        {"mnemonic", "~File", DT_MNEMONIC, 100, "File", 5, 0, 1},
        {"mnemonic inside", "E~xit", DT_MNEMONIC, 100, "Exit", 5, 1, 1},
        {"double tilde shows one", "a~~b", DT_MNEMONIC, 100, "a~b", 4},
        {"only the first marker counts", "~a~b", DT_MNEMONIC, 100, "ab", 4, 0, 1},
        {"a trailing tilde is shown", "ab~", DT_MNEMONIC, 100, "ab~", 3},
        {"UTF-8 mnemonic", "~\xC3\xA9t\xC3\xA9", DT_MNEMONIC, 100, "\xC3\xA9t\xC3\xA9", 6, 0, 2},
        {"tildes without DT_MNEMONIC", "~File", 0, 100, "~File", 5},
        {"break measures without markers", "~one ~two", DT_WORDBREAK | DT_MNEMONIC, 70, "one two",
         9, 0, 1},
    };
    for (const auto& c : cases) {
        const TextLine line = first_text_line(c.text, c.flags, c.width, ten_per_byte);
        EXPECT_EQ(line.shown, c.shown) << c.name;
        EXPECT_EQ(line.consumed, c.consumed) << c.name;
        EXPECT_EQ(line.mnemonic, c.mnemonic) << c.name;
        // Without an expected marker the length is left unchecked; the comparison above has
        // already required that there is none.
        if (c.mnemonic) {
            EXPECT_EQ(line.mnemonic_length, c.mnemonic_length) << c.name;
        }
    }
}

// The awkward sequences that every text user shares: the marked character is the first unit,
// valid or not, and the bytes are drawn as they are (the font shows what they decode to).
TEST(TextLine, MnemonicOverAwkwardBytesIsOneUnit) {
    for (const awkward_utf8::Row& row : awkward_utf8::kRows) {
        const TextLine line = first_text_line("~" + row.bytes, DT_MNEMONIC, 1000, ten_per_byte);
        EXPECT_EQ(line.shown, row.bytes) << row.name;
        EXPECT_EQ(line.mnemonic, 0u) << row.name;
        // Needs at least one unit in each row, since `front()` on an empty container is undefined.
        EXPECT_EQ(line.mnemonic_length, row.units.front().length) << row.name;
    }
}

TEST(TextLine, LoopingOverTheLinesUsesEveryByteOnce) {
    const std::string_view text = "The quick brown fox\r\njumps over\n\nthe lazy dog";
    std::string joined;
    std::size_t at = 0;
    int lines = 0;
    while (at < text.size()) {
        const TextLine line = first_text_line(text.substr(at), DT_WORDBREAK, 100, ten_per_byte);
        // Has to be fatal: with nothing consumed, `at` would stay put and the loop would never
        // end.
        ASSERT_GT(line.consumed, 0u) << "the loop must move on";
        // Holds for this text because no word is wider than 100; a single character wider than the
        // limit would still be taken.
        EXPECT_LE(ten_per_byte(line.shown), 100) << line.shown;
        // The bar closes each line, so the blank line shows up as "||".
        joined += line.shown + "|";
        at += line.consumed;
        ++lines;
    }
    // The calls use 10, 11, 11, 1, 9 and 3 bytes, which add up to the 45 of the text. "jumps over"
    // is exactly 100 wide and still fits.
    EXPECT_EQ(joined, "The quick|brown fox|jumps over||the lazy|dog|");
    EXPECT_EQ(lines, 6);
}

} // namespace
} // namespace pm::gpi
