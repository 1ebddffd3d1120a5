// MLM_SEARCH: from the cursor or a place, to a stop or the end, case-blind or not, selecting
// the match, changing all in one undo step, never wrapping.
#include "mle_session.h"

namespace pm::mle::testing {
namespace {

// The defaults describe a search from the cursor (start -1) to the end of the text (stop -1), and
// flags of 0 ignore case. A test fills in only what differs.
struct Search {
    ULONG flags;
    std::string find;
    std::string replace = {};
    IPT start = -1;
    IPT stop = -1;
};

class MleSearchSession : public MleSession {
protected:
    // Sends MLM_SEARCH; `found` gets the record as the control left it.
    bool search(const Search& q, MLE_SEARCHDATA* found = nullptr) {
        // The record takes pointers to writable text, so the query's strings are copied; the
        // copies live until the message has been answered.
        std::string find = q.find;
        std::string replace = q.replace;
        MLE_SEARCHDATA data{};
        data.cb = sizeof data;
        data.pchFind = find.data();
        data.pchReplace = replace.data();
        data.iptStart = q.start;
        data.iptStop = q.stop;
        const bool result =
            send(MLM_SEARCH, MPFROMLONG(static_cast<LONG>(q.flags)), MPFROMP(&data)) != 0;
        // The text pointers in this copy refer to the local strings and end with the call. Callers
        // may read only the numbers, such as iptStart and cchFound.
        if (found)
            *found = data;
        return result;
    }
};

// The three words differ only in case and start at 0, 11 and 23; the text is 28 long. The numbers
// in the tests below rest on these places.
constexpr const char* kText = "Alpha beta ALPHA gamma alpha";

TEST_F(MleSearchSession, FindsWithinTheRange) {
    struct Case {
        const char* name;
        LONG cursor;
        Search query;
        bool found;
        IPT at;
    };
    // A given start wins over the cursor: from 2 the match is at 11 even with the cursor at 20. A
    // match has to end by the stop, so the one covering 11 to 15 is refused with a stop of 15.
    const Case cases[] = {
        {"from the cursor, case-blind", 0, {0, "alpha"}, true, 0},
        {"case-sensitive", 0, {MLFSEARCH_CASESENSITIVE, "alpha"}, true, 23},
        {"from a cursor past the first", 1, {0, "alpha"}, true, 11},
        {"from a given start", 20, {0, "ALPHA", "", 2}, true, 11},
        {"the stop cuts a match off", 0, {0, "alpha", "", 1, 27}, true, 11},
        {"nothing wholly before the stop", 0, {0, "alpha", "", 1, 15}, false, 0},
        {"never wraps", 24, {0, "alpha"}, false, 0},
        {"an empty text to find", 0, {0, ""}, false, 0},
        {"not there", 0, {0, "delta"}, false, 0},
    };
    for (const Case& c : cases) {
        load(kText);
        select(c.cursor, c.cursor);
        MLE_SEARCHDATA data{};
        EXPECT_EQ(search(c.query, &data), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(data.iptStart, c.at) << c.name;
            // Comparing with the byte size works because these patterns are plain ASCII without
            // line ends.
            EXPECT_EQ(data.cchFound, c.query.find.size()) << c.name;
        }
        EXPECT_EQ(cursor(), c.cursor) << c.name << ": without SELECTMATCH the selection stays";
    }
}

TEST_F(MleSearchSession, SelectMatchMovesOnToTheNextOccurrence) {
    load(kText);
    // The same query can be repeated because each match leaves the cursor at its end: the searches
    // start at 0, 5 and 16. The fourth starts at 28, finds nothing and leaves the last match
    // selected.
    const Search next{MLFSEARCH_SELECTMATCH, "alpha"};
    const LONG expected[] = {0, 11, 23};
    for (const LONG at : expected) {
        ASSERT_TRUE(search(next)) << at;
        EXPECT_EQ(anchor(), at);
        EXPECT_EQ(cursor(), at + 5) << "the cursor at the match's end";
    }
    EXPECT_FALSE(search(next)) << "no wrap to the start";
    EXPECT_EQ(cursor(), 28);
}

TEST_F(MleSearchSession, SelectedMatchIsScrolledIntoView) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "filler line\r\n";
    load(text + "needle");
    ASSERT_TRUE(search({MLFSEARCH_SELECTMATCH, "NEEDLE"}));
    EXPECT_GT(top_line(), 250);
}

TEST_F(MleSearchSession, ChangeAllIsOneUndoStep) {
    load(kText);
    select(3, 3);
    // The given start of 0 overrides the cursor at 3, so the first word is changed too. One undo
    // then has to bring back all three.
    EXPECT_TRUE(search({MLFSEARCH_CHANGEALL | MLFSEARCH_SELECTMATCH, "alpha", "x", 0}));
    EXPECT_EQ(text(), "x beta x gamma x");
    EXPECT_EQ(send(MLM_UNDO), TRUE);
    EXPECT_EQ(text(), kText);
    EXPECT_TRUE(search({MLFSEARCH_CHANGEALL | MLFSEARCH_CASESENSITIVE, "alpha", "omega", 0}));
    EXPECT_EQ(text(), "Alpha beta ALPHA gamma omega");
    load(kText);
    // With no start given, changing begins at the cursor, so the word at 0 stays and two are
    // replaced.
    select(6, 6);
    EXPECT_TRUE(search({MLFSEARCH_CHANGEALL, "alpha", "[\r\n]"})) << "from the cursor";
    EXPECT_EQ(text(), "Alpha beta [\r\n] gamma [\r\n]");
    EXPECT_FALSE(search({MLFSEARCH_CHANGEALL, "delta", "x", 0}));
    EXPECT_FALSE(search({MLFSEARCH_CHANGEALL, "", "x", 0})) << "an empty text changes nothing";
    EXPECT_EQ(text(), "Alpha beta [\r\n] gamma [\r\n]");
}

TEST_F(MleSearchSession, LineEndsAndCaseFoldingBeyondAscii) {
    load("\xC3\x84RGER\r\nline two");
    MLE_SEARCHDATA data{};
    EXPECT_TRUE(search({0, "\xC3\xA4rger", "", 0}, &data));
    EXPECT_EQ(data.iptStart, 0);
    EXPECT_TRUE(search({0, "R\r\nline", "", 0}, &data)) << "a line end in the pattern";
    // Ä is two bytes but one position, which puts the last R of the word at 4. The match is R, one
    // line end and four letters, so 6 positions for a pattern of 7 bytes.
    EXPECT_EQ(data.iptStart, 4);
    EXPECT_EQ(data.cchFound, 6);
}

// Nothing is loaded, so the start of 0 is already the end of the text, and changing all must not
// insert the replacement.
TEST_F(MleSearchSession, EmptyTextFindsNothing) {
    EXPECT_FALSE(search({MLFSEARCH_SELECTMATCH, "a", "", 0}));
    EXPECT_FALSE(search({MLFSEARCH_CHANGEALL, "a", "b", 0}));
    EXPECT_EQ(send(MLM_QUERYTEXTLENGTH), 0);
}

} // namespace
} // namespace pm::mle::testing
