// Input repair: line ends, NUL and maximal subparts of ill-formed UTF-8.
//
// Each case is checked on the store's decoder and on the test model's independent one alike.
#include "awkward_utf8.h"
#include "reference_text.h"

#include "mle/input_decoder.h"

#include <gtest/gtest.h>

namespace pm::mle {
namespace {

struct Sink {
    std::string out;
    void append(const char* p, std::size_t n) { out.append(p, n); }
};

struct DecodeCase {
    const char* name;
    std::string raw;
    std::u32string text;
    std::string open_end; // raw bytes left open at the end
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class InputDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(InputDecoding, RepairsAsTheUnicodeStandardRecommends) {
    const DecodeCase& c = GetParam();
    Sink sink;
    EXPECT_EQ(decode_input(c.raw, sink), c.open_end);
    EXPECT_EQ(model::reference_decode(sink.out), c.text) << "store decoder";
    EXPECT_EQ(model::reference_decode(c.raw), c.text) << "model decoder";
}

const std::u32string R = U"\uFFFD";

INSTANTIATE_TEST_SUITE_P(
    Cases, InputDecoding,
    ::testing::Values(
        DecodeCase{"crlf", "a\r\nb", U"a\nb", ""}, DecodeCase{"lone_cr", "a\rb", U"a\nb", ""},
        DecodeCase{"cr_cr_lf", "\r\r\n", U"\n\n", ""}, DecodeCase{"lf_cr", "\n\r", U"\n\n", "\r"},
        DecodeCase{"nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3), ""},
        DecodeCase{"valid", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600", ""},
        // The example of the Unicode standard's chapter 3 (U+FFFD substitution of maximal
        // subparts): 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
        DecodeCase{"standard_example",
                   "a\xF1\x80\x80\xE1\x80\xC2"
                   "b\x80"
                   "c\x80\xBF"
                   "d",
                   U"a" + R + R + R + U"b" + R + U"c" + R + R + U"d", ""},
        DecodeCase{"overlong", "\xC0\xAF", R + R, ""},
        DecodeCase{"overlong_three", "\xE0\x80\xAF", R + R + R, ""},
        DecodeCase{"surrogate", "\xED\xA0\x80", R + R + R, ""},
        DecodeCase{"past_max", "\xF4\x90\x80\x80", R + R + R + R, ""},
        DecodeCase{"bad_lead", "\xFF\xFEx", R + R + U"x", ""},
        DecodeCase{"truncated_then_ascii", "\xE2\x82x", R + U"x", ""},
        DecodeCase{"truncated_at_end", "x\xE2\x82", U"x" + R, "\xE2\x82"},
        DecodeCase{"cr_at_end", "x\r", U"x\n", "\r"},
        DecodeCase{"four_byte_prefix_at_end", "\xF0\x9F\x98", R, "\xF0\x9F\x98"},
        DecodeCase{"long_clean_run", std::string(100, 'q') + "\r\n",
                   std::u32string(100, U'q') + U"\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The awkward sequences that every text user shares: decoded as repair does, and an
// unfinished sequence at the end handed back open.
TEST(InputDecoding, AwkwardBytesAsTheTableSays) {
    for (const awkward_utf8::Row& row : awkward_utf8::kRows) {
        Sink sink;
        const std::string open = decode_input(row.bytes, sink);
        EXPECT_EQ(sink.out, row.repaired) << row.name;
        EXPECT_EQ(open, row.end == awkward_utf8::End::CutShort
                            ? awkward_utf8::unit_bytes(row).back()
                            : "")
            << row.name;
    }
}

} // namespace
} // namespace pm::mle
