// UTF-8 decode, encode, repair and line-end conversion against the standard's examples.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pm::utf8 {
namespace {

using namespace std::string_literals;

// Two kinds of check are used: tables of byte sequences with their expected results, and generated
// texts whose conversion is compared with another way of getting it. random_texts joins entries of
// awkward_pieces; the block conversion is then held against reference_normalize, and the piecewise
// Normalizer against normalize. An invalid unit is expected to become one kFffd, while a NUL
// turned into a symbol becomes E2 90 80.
const std::string kFffd = "\xEF\xBF\xBD";

// The byte sequences of the Unicode standard's examples of U+FFFD substitution of maximal
// subparts (chapter 3, "U+FFFD Substitution of Maximal Subparts"), with what each becomes.
TEST(Utf8Repair, UnicodeStandardExamples) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const std::string f = kFffd;
    // In "mixed", F1 80 80, E1 80 and C2 are each a cut-off start and become one U+FFFD apiece,
    // hence three before the "b". In "non-shortest forms" no byte can continue the one before it,
    // so the eight bytes ahead of the "A" give eight.
    const Case cases[] = {
        {"mixed", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + f + f + f + "b" + f + "c" + f + f + "d"},
        {"non-shortest forms", "\xC0\xAF\xE0\x80\xBF\xF0\x81\x82\x41",
         f + f + f + f + f + f + f + f + "A"},
        {"surrogates", "\xED\xA0\x80\xED\xBF\xBF\xED\xAF\x41", f + f + f + f + f + f + f + f + "A"},
        {"other ill-formed", "\xF4\x91\x92\x93\xFF\x41\x80\xBF\x42",
         f + f + f + f + f + "A" + f + f + "B"},
        {"truncated", "\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41", f + f + f + f + "A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repair(c.in), c.out) << c.name;
        EXPECT_FALSE(is_valid(c.in)) << c.name;
        EXPECT_TRUE(is_valid(c.out)) << c.name;
    }
}

TEST(Utf8Decode, BoundariesOfEachLength) {
    struct Case {
        std::string bytes;
        char32_t cp;
    };
    // The values sit on both sides of each change of length, such as 0x7FF and 0x800, and on both
    // sides of the surrogates, 0xD7FF and 0xE000. The NUL needs the s suffix, because a plain
    // literal would end at it and give an empty string.
    const Case cases[] = {
        {"\x00"s, 0x0},
        {"\x7F", 0x7F},
        {"\xC2\x80", 0x80},
        {"\xDF\xBF", 0x7FF},
        {"\xE0\xA0\x80", 0x800},
        {"\xED\x9F\xBF", 0xD7FF},
        {"\xEE\x80\x80", 0xE000},
        {"\xEF\xBF\xBD", 0xFFFD},
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xF0\x90\x80\x80", 0x10000},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},
    };
    for (const Case& c : cases) {
        const Decoded d = decode(c.bytes);
        // Validity has to be checked apart from the code point: a real U+FFFD decodes to the same
        // value as an invalid unit.
        EXPECT_EQ(d.validity, Validity::Valid) << std::hex << std::uint32_t(c.cp);
        EXPECT_EQ(d.code_point, c.cp);
        EXPECT_EQ(d.length, c.bytes.size()) << std::hex << std::uint32_t(c.cp);
        // Encoding the value again must give the same bytes, so append has to choose the shortest
        // form.
        std::string encoded;
        append(encoded, c.cp);
        EXPECT_EQ(encoded, c.bytes) << std::hex << std::uint32_t(c.cp);
    }
}

TEST(Utf8Decode, InvalidStartsReportTheirMaximalSubpart) {
    struct Case {
        std::string bytes;
        std::uint8_t length;
    };
    // The length counts only the bytes that could begin a character. After E0 the second byte must
    // be A0 to BF, so E0 9F 80 stops at 1 while E0 A0 reaches 2. C2 41 gives 1, which leaves the
    // "A" to be decoded by itself.
    const Case cases[] = {
        {"\x80", 1},         {"\xC1\xBF", 1},     {"\xC2", 1},         {"\xC2\x41", 1},
        {"\xE0\x9F\x80", 1}, {"\xE0\xA0", 2},     {"\xED\xA0\x80", 1}, {"\xEF\xBF\x41", 2},
        {"\xF0\x8F", 1},     {"\xF0\x90\x80", 3}, {"\xF4\x90\x80", 1}, {"\xF5\x80", 1},
        {"\xFF", 1},
    };
    for (const Case& c : cases) {
        const Decoded d = decode(c.bytes);
        EXPECT_EQ(d.validity, Validity::Invalid) << testing::PrintToString(c.bytes);
        EXPECT_EQ(d.code_point, kReplacement);
        EXPECT_EQ(d.length, c.length) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8Encode, SurrogatesAndValuesPastTheLastBecomeReplacement) {
    // The two ends of the surrogate range, the first value past 0x10FFFF and the largest 32-bit
    // value. append has to write a replacement for these, not leave the output empty.
    for (char32_t cp :
         {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        std::string out;
        append(out, cp);
        EXPECT_EQ(out, kFffd) << std::hex << std::uint32_t(cp);
    }
}

TEST(Utf8Normalize, LineEndsAndNuls) {
    struct Case {
        const char* name;
        std::string in;
        LineEnd line_end;
        NulByte nul;
        std::string out;
    };
    // "\r\r\n\n" is a lone CR, a CR LF pair and a lone LF, so three line ends come out. The "b"
    // after the NUL symbols is a literal of its own, because b is a hex digit and would be read as
    // part of the \x80 escape.
    const Case cases[] = {
        {"mix to CR LF", "a\r\nb\nc\rd", LineEnd::CrLf, NulByte::Keep, "a\r\nb\r\nc\r\nd"},
        {"mix to LF", "a\r\nb\nc\rd", LineEnd::Lf, NulByte::Keep, "a\nb\nc\nd"},
        {"CR before CR LF", "\r\r\n\n", LineEnd::CrLf, NulByte::Keep, "\r\n\r\n\r\n"},
        {"LF CR is two ends", "\n\r", LineEnd::Lf, NulByte::Keep, "\n\n"},
        {"lone CR at the end", "x\r", LineEnd::CrLf, NulByte::Keep, "x\r\n"},
        {"kept as they are", "a\r\nb\nc\r", LineEnd::Keep, NulByte::Keep, "a\r\nb\nc\r"},
        {"NUL kept", "a\0b"s, LineEnd::CrLf, NulByte::Keep, "a\0b"s},
        {"NUL as symbol", "a\0\0b"s, LineEnd::Keep, NulByte::Symbol,
         "a\xE2\x90\x80\xE2\x90\x80"
         "b"},
        {"everything at once", "\xFF\0\r"s, LineEnd::CrLf, NulByte::Symbol,
         kFffd + "\xE2\x90\x80\r\n"},
        {"empty", "", LineEnd::CrLf, NulByte::Symbol, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalize(c.in, c.line_end, c.nul), c.out) << c.name;
}

// A byte-at-a-time model of normalize, to hold the block-copying version against.
std::string reference_normalize(std::string_view in, LineEnd line_end, NulByte nul) {
    std::string out;
    for (std::size_t i = 0; i < in.size();) {
        const char c = in[i];
        // With LineEnd::Keep, CR and LF fall through to the last branch and are copied as ordinary
        // one-byte characters.
        if (line_end != LineEnd::Keep && (c == '\r' || c == '\n')) {
            out += line_end == LineEnd::CrLf ? "\r\n" : "\n";
            // CR LF is passed over as one line end. The bound is tested before the next byte is
            // read, so a CR at the very end counts as one; LF CR is two ends, since only a CR
            // looks ahead.
            i += (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n') ? 2 : 1;
        } else if (nul == NulByte::Symbol && c == 0) {
            out += "\xE2\x90\x80";
            ++i;
        } else {
            // i is at the start of a unit on each pass, because the step is the whole decoded
            // length. An invalid unit of three bytes, such as F0 90 80, therefore adds one kFffd
            // and not three.
            const Decoded d = decode(in.substr(i));
            if (d.validity == Validity::Valid)
                out.append(in.substr(i, d.length));
            else
                out += kFffd;
            i += d.length;
        }
    }
    return out;
}

// The bytes that matter to a conversion: line ends, NUL, characters, their cut-off starts and
// invalid sequences.
const std::vector<std::string>& awkward_pieces() {
    // Joined pieces can form something new: "\xC3" followed by "\x80" is a valid character, and
    // "\r" followed by "\n" is a single line end. This is why the parts are listed beside the
    // whole sequences.
    static const std::vector<std::string> pieces = {
        "a",
        "\t",
        "\r",
        "\n",
        "\r\n",
        "\0"s,
        "\x80",
        "\xC3\xA9",
        "\xC3",
        "\xE2\x82\xAC",
        "\xE2\x82",
        "\xED\xA0\x80",
        "\xF0\x9F\x98\x80",
        "\xF0\x9F",
        "\xF4\x90\x80\x80",
        "\xFF",
    };
    return pieces;
}

// `count` texts of up to `max_pieces` awkward pieces, drawn at random.
std::vector<std::string> random_texts(int count, int min_pieces, int max_pieces) {
    const std::vector<std::string>& pieces = awkward_pieces();
    // The seed is fixed, so a failing text comes back on the next run. Adding max_pieces makes
    // calls with different limits start from different seeds.
    std::mt19937 random(20261222u + static_cast<unsigned>(max_pieces));
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    // Both ends of the range are included, so a min_pieces of 0 can give an empty text.
    std::uniform_int_distribution<int> length(min_pieces, max_pieces);
    std::vector<std::string> texts;
    for (int n = 0; n < count; ++n) {
        std::string text;
        for (int k = length(random); k > 0; --k)
            text += pieces[pick(random)];
        texts.push_back(text);
    }
    return texts;
}

// Special and invalid bytes at every offset of texts longer than one sixteen-byte block, and
// random texts drawn from the bytes that matter, short and long, against the byte-at-a-time
// model.
TEST(Utf8Normalize, MatchesByteAtATimeModel) {
    std::vector<std::string> texts;
    // The piece moves through offsets 0 to 20 between 20 filler bytes. At offset 15 a two-byte
    // piece has one byte on each side of the sixteen-byte boundary.
    for (const std::string& piece : awkward_pieces())
        for (std::size_t at = 0; at <= 20; ++at)
            texts.push_back(std::string(at, 'x') + piece + std::string(20 - at, 'y'));
    for (std::string& text : random_texts(2000, 0, 40))
        texts.push_back(std::move(text));
    // Texts far longer than the conversion's output block, so that characters, CR LF pairs and
    // invalid sequences fall across its boundaries.
    for (std::string& text : random_texts(12, 20000, 60000))
        texts.push_back(std::move(text));
    // A text of 200 bytes or more is described by its size, so a failure among the long ones does
    // not print the whole text.
    const auto shown = [](const std::string& text) {
        return text.size() < 200 ? testing::PrintToString(text)
                                 : "a text of " + std::to_string(text.size()) + " bytes";
    };
    for (const std::string& text : texts) {
        for (LineEnd line_end : {LineEnd::Keep, LineEnd::Lf, LineEnd::CrLf}) {
            for (NulByte nul : {NulByte::Keep, NulByte::Symbol}) {
                ASSERT_EQ(normalize(text, line_end, nul), reference_normalize(text, line_end, nul))
                    << shown(text);
            }
        }
        // With both Keep options the model changes nothing but invalid units, so it returns the
        // text unaltered exactly when the text is valid.
        ASSERT_EQ(is_valid(text), reference_normalize(text, LineEnd::Keep, NulByte::Keep) == text)
            << shown(text);
    }
}

// A text cut into pieces anywhere, a CR LF or a character split between two among them, and
// one byte at a time, converts as the whole text does.
TEST(Utf8Normalizer, PiecesConvertAsTheWholeText) {
    // The cuts must be in ascending order and no greater than the text's size, as each piece runs
    // from the previous cut to the next. What follows the last cut is added after the loop, and
    // may be empty.
    const auto in_pieces = [](std::string_view text, const std::vector<std::size_t>& cuts,
                              LineEnd line_end, NulByte nul) {
        Normalizer normalizer(line_end, nul, 0);
        std::size_t from = 0;
        for (std::size_t cut : cuts) {
            normalizer.add(text.substr(from, cut - from));
            from = cut;
        }
        normalizer.add(text.substr(from));
        // An end that is still unfinished after the last add must appear in what take() returns: a
        // text ending in E2 82 ends in one U+FFFD, as it does when converted whole.
        return std::move(normalizer).take();
    };
    for (const std::string& text : random_texts(300, 1, 12)) {
        for (LineEnd line_end : {LineEnd::Keep, LineEnd::Lf, LineEnd::CrLf}) {
            for (NulByte nul : {NulByte::Keep, NulByte::Symbol}) {
                const std::string whole = normalize(text, line_end, nul);
                std::vector<std::size_t> every_byte;
                // Cuts at 0 and at the text's size are included, so an empty first or last piece
                // must change nothing. For three bytes, every_byte holds 0, 1, 2, 3: an empty
                // piece, three single bytes and an empty piece.
                for (std::size_t cut = 0; cut <= text.size(); ++cut) {
                    ASSERT_EQ(in_pieces(text, {cut}, line_end, nul), whole)
                        << testing::PrintToString(text) << " cut at " << cut;
                    every_byte.push_back(cut);
                }
                ASSERT_EQ(in_pieces(text, every_byte, line_end, nul), whole)
                    << testing::PrintToString(text) << " one byte at a time";
            }
        }
    }
}

} // namespace
} // namespace pm::utf8
