// Cluster and word boundaries: marks, emoji sequences, Hangul jamo and words, as code point
// offsets.
#include "text/boundaries.h"

#include <gtest/gtest.h>

#include <string>

namespace pm::text {
namespace {

// The offsets marked true, as a string of digits for readable failures.
std::string marked(const std::vector<bool>& marks) {
    std::string out;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i])
            out += std::to_string(i) + ' ';
    return out;
}

TEST(Boundaries, ClustersAndWords) {
    struct Case {
        const char* name;
        std::u32string text;
        const char* clusters;
        const char* words;
    };
    const Case cases[] = {
        {"plain letters", U"ab c", "0 1 2 3 4 ", "0 2 3 4 "},
        {"a base and its combining acute", U"e\u0301x", "0 2 3 ", "0 3 "},
        {"an emoji family joined by ZWJ", U"\U0001F468\u200D\U0001F469\u200D\U0001F467!", "0 5 6 ",
         "0 5 6 "},
        {"a flag of two regional indicators", U"\U0001F1EB\U0001F1F7", "0 2 ", "0 2 "},
        {"Hangul jamo making one syllable", U"\u1100\u1161\u11A8", "0 3 ", "0 3 "},
        {"CR LF is one cluster", U"a\r\nb", "0 1 3 4 ", "0 1 3 4 "},
        {"empty", U"", "0 ", "0 "},
    };
    for (const Case& c : cases) {
        const Boundaries b = find_boundaries(c.text);
        EXPECT_EQ(marked(b.cluster), c.clusters) << c.name;
        EXPECT_EQ(marked(b.word), c.words) << c.name;
    }
}

} // namespace
} // namespace pm::text
