// The profile file's text: every byte survives, the text stays readable, and a damaged or cut
// text is refused with the line where it went wrong.
#include "profile/profile_format.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

// Turns profiles into text and text back into profiles, and compares the two ends. round_trip
// joins both directions for the tests that need only equality; the others look at the written text
// itself, or hand the parser text of their own. A plain quoted value stands for bytes with a
// terminating zero after them, which is why many values here end in '\0' and why values without
// one are tested beside them. A refused text must give its line number and leave the data empty.
ProfileData round_trip(const ProfileData& data) {
    const ParsedProfile parsed = parse_profile(format_profile(data));
    // A failed parse is recorded without stopping, so the caller still makes its comparison. The
    // text is formatted again for the message, to show what the parser was given.
    EXPECT_TRUE(parsed.ok()) << parsed.error << " at line " << parsed.line << "\n"
                             << format_profile(data);
    return parsed.data;
}

std::string all_bytes() {
    std::string bytes;
    // The counter is an int because an unsigned char cannot reach 256, and the loop would not end.
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

TEST(ProfileFormat, EveryByteValueSurvivesInValuesAndNames) {
    ProfileData data;
    const std::string bytes = all_bytes();
    data.put("binary", "all bytes", bytes);
    data.put("binary", "reversed", std::string(bytes.rbegin(), bytes.rend()));
    data.put("binary", "empty", "");
    // The length is given because a plain "\0" literal would be read as an empty string.
    data.put("binary", "just a zero", std::string(1, '\0'));
    // Names start from byte 1; zero is covered in the values only. Each byte makes its own key and
    // its own application, so quoting is tried in both kinds of line.
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        data.put("names", "key " + one, one);
        data.put("app " + one, "k", "v");
    }
    EXPECT_EQ(round_trip(data), data);
}

TEST(ProfileFormat, StringsWithSpecialCharactersRoundTrip) {
    // Many of these look like the file's own syntax, such as "end" or "[not an app]", and must
    // come back as data. The last is a backslash followed by x41, so reading it back as the letter
    // A would be an error.
    const char* values[] = {
        "8.Helv",
        "a=b",
        "key = \"quoted\"",
        "line\nbreak",
        "crlf\r\nend",
        "tab\there",
        "back\\slash",
        "[not an app]",
        "# not a comment",
        "  spaces  ",
        "Gr\xC3\xB6\xC3\x9F"
        "e \xE2\x82\xAC \xF0\x9F\x98\x80",
        "\xFF\xFE broken UTF-8 \xC3",
        "end",
        "\\x41 is not A",
    };
    ProfileData data;
    int i = 0;
    for (const char* v : values) {
        const std::string key = "k" + std::to_string(i++);
        // Each value goes in twice, with and without a terminating zero, because the two must stay
        // different after reading: "end" is 4 bytes under TOVRAK and 3 under raw.
        data.put("TOVRAK", key, std::string(v) + '\0');
        data.put("raw", key, v);
    }
    EXPECT_EQ(round_trip(data), data);
}

TEST(ProfileFormat, TheTextIsReadable) {
    ProfileData data;
    data.put("TOVRAK", "FONT", std::string("8.Helv") + '\0');
    // The literal is split because a hex escape in C++ takes in the hex digits that follow it:
    // "\x9Fe" would be one escape instead of a byte and the letter e.
    data.put("TOVRAK", "NAME",
             std::string("Gr\xC3\xB6\xC3\x9F"
                         "e") +
                 '\0');
    data.put("TOVRAK", "RAW", "\x01\x02");
    const std::string text = format_profile(data);
    EXPECT_NE(text.find("[\"TOVRAK\"]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"FONT\" = \"8.Helv\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"NAME\" = \"Gr\xC3\xB6\xC3\x9F"
                        "e\"\n"),
              std::string::npos)
        << text;
    // This value has no terminating zero, so it takes the b"..." form, with its unprintable bytes
    // as hex escapes.
    EXPECT_NE(text.find("\"RAW\" = b\"\\x01\\x02\"\n"), std::string::npos) << text;
}

TEST(ProfileFormat, CommentsBlankLinesAndCrLfAreAccepted) {
    const ParsedProfile parsed = parse_profile("# made by hand\r\n\r\npm-profile 1\r\n  # more\r\n"
                                               "[\"A\"]\r\n  \"k\"\t=\t\"v\"  \r\nend\r\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ProfileData expected;
    // The quoted "v" in the text reads as two bytes, the letter and the zero that the plain form
    // implies.
    expected.put("A", "k", std::string("v") + '\0');
    EXPECT_EQ(parsed.data, expected);
}

TEST(ProfileFormat, DamagedTextsAreRefusedAtTheirLine) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t line;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"no header", "[\"A\"]\n\"k\" = \"v\"\nend\n", 1},
        {"another version", "pm-profile 2\nend\n", 1},
        {"no end line", "pm-profile 1\n[\"A\"]\n\"k\" = \"v\"\n", 3},
        {"text after the end", "pm-profile 1\nend\n[\"A\"]\n", 3},
        {"key before any application", "pm-profile 1\n\"k\" = \"v\"\nend\n", 2},
        {"unknown escape", "pm-profile 1\n[\"A\"]\n\"k\" = \"\\q\"\nend\n", 3},
        {"short hex escape", "pm-profile 1\n[\"A\"]\n\"k\" = \"\\x4\"\nend\n", 3},
        {"open quote", "pm-profile 1\n[\"A\"]\n\"k\" = \"v\nend\n", 3},
        {"no equals", "pm-profile 1\n[\"A\"]\n\"k\" \"v\"\nend\n", 3},
        {"unquoted value", "pm-profile 1\n[\"A\"]\n\"k\" = v\nend\n", 3},
        {"text after the value", "pm-profile 1\n[\"A\"]\n\"k\" = \"v\" x\nend\n", 3},
        {"key given twice", "pm-profile 1\n[\"A\"]\n\"k\" = \"v\"\n\"k\" = \"w\"\nend\n", 4},
        {"empty key", "pm-profile 1\n[\"A\"]\n\"\" = \"v\"\nend\n", 3},
        {"empty application", "pm-profile 1\n[\"\"]\nend\n", 2},
        {"application line without ]", "pm-profile 1\n[\"A\"\nend\n", 2},
        {"binary garbage",
         "\x7F"
         "ELF\x02\x01\x01\0\0\0",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedProfile parsed = parse_profile(c.text);
        EXPECT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.line, c.line) << parsed.error;
        EXPECT_TRUE(parsed.data.empty());
    }
}

// A file cut anywhere either fails to parse or, cut only of its last line end, reads whole.
TEST(ProfileFormat, AFileCutAtAnyByteIsNeverReadAsLessThanItHeld) {
    ProfileData data;
    data.put("TOVRAK", "FONT", std::string("8.Helv") + '\0');
    data.put("TOVRAK", "WINDOWPOS", std::string("pm-windowpos 1 normal 10 10 640 480") + '\0');
    // These bytes fill the text with escapes, so that some cuts fall in the middle of one.
    data.put("other", "bytes", all_bytes());
    const std::string text = format_profile(data);
    // The cut stops short of the full size, so each text tried lacks at least its last byte; a cut
    // of 0 is the empty text.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        const ParsedProfile parsed = parse_profile(std::string_view(text).substr(0, cut));
        if (parsed.ok()) {
            ASSERT_EQ(parsed.data, data) << "cut at " << cut;
        } else {
            ASSERT_TRUE(parsed.data.empty());
        }
    }
}

} // namespace
} // namespace pm
