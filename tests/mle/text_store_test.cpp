// Exact cases of the text store, and regressions found by the differential test.
//
// The CR LF figures, pieces joined across inserts, export at the edge of a buffer, lines at the
// ends of the text, search rules, clamping, and a 50 MB line.
#include "mle/text_store.h"

#include <gtest/gtest.h>

namespace pm::mle {
namespace {

// Exercises the text store through its public calls, comparing results with hand-worked figures,
// with a std::string edited in step, or with a second store. A position counts one character or
// one line end, while export counts UTF-8 bytes with a line end written as CR LF, so many cases
// check that the two scales agree. Tests that edit heavily also ask the tree beneath for
// check_invariants(), where an empty string means that no rule is broken. Parameterised suites run
// search and split work over tables of cases. The helper here reads back the whole text, with LF
// line ends unless told otherwise.
std::string all(const TextStore& store, LineEnds ends = LineEnds::Lf) {
    return store.text(0, store.length(), ends);
}

// Positions are a 0, b 1, line end 2, c 3, d 4, so the length is 5. Export spends two bytes on the
// line end, which makes 6 and puts c at byte 4.
TEST(TextStore, SelectionAbLineEndCdIsFivePositionsAndSixBytes) {
    TextStore store;
    EXPECT_EQ(store.insert(0, "ab\r\ncd"), 5);
    EXPECT_EQ(store.length(), 5);
    EXPECT_EQ(store.line_count(), 2);
    EXPECT_EQ(store.export_length(0, 5), 6);
    EXPECT_EQ(store.export_offset(2), 2);
    EXPECT_EQ(store.export_offset(3), 4);
    EXPECT_EQ(store.ipt_at_export_offset(3), 2); // inside the CR LF: the position before it
    EXPECT_EQ(store.ipt_at_export_offset(4), 3);
    EXPECT_EQ(all(store, LineEnds::CrLf), "ab\r\ncd");
    EXPECT_EQ(store.line_start(1), 3);
    EXPECT_EQ(store.line_text(0), "ab");
}

TEST(TextStore, EveryLineEndFormBecomesOne) {
    TextStore store;
    store.insert(0, "a\rb\nc\r\nd");
    EXPECT_EQ(all(store), "a\nb\nc\nd");
    EXPECT_EQ(store.line_count(), 4);
}

// The CR already counts as a line end when the first insert returns 3. The LF that opens the next
// piece completes that same line end, so only "cd" adds positions: 3 + 2 = 5.
TEST(TextStore, CrLfSplitAcrossTwoInsertsIsOneLineEnd) {
    TextStore store;
    EXPECT_EQ(store.insert(0, "ab\r"), 3);
    EXPECT_EQ(store.insert(3, "\ncd"), 5);
    EXPECT_EQ(all(store), "ab\ncd");
    EXPECT_EQ(store.line_count(), 2);
}

// An insert elsewhere ends the joining even though the LF still lands right after the line end.
// The text is "xab" and a line end, 4 positions, so inserting at 4 adds a second line end.
TEST(TextStore, CrThenLfWithAChangeBetweenAreTwoLineEnds) {
    TextStore store;
    store.insert(0, "ab\r");
    store.insert(0, "x"); // the next piece no longer follows the CR
    store.insert(4, "\ncd");
    EXPECT_EQ(all(store), "xab\n\ncd");
}

TEST(TextStore, CharacterSplitAcrossInsertsIsJoined) {
    TextStore store;
    // The lone lead byte already takes a position, and later bytes change what stands there
    // instead of adding more. That is why the second insert returns 2 again and the third returns
    // 3, for the y alone.
    EXPECT_EQ(store.insert(0, "x\xE2"), 2); // provisionally U+FFFD
    EXPECT_EQ(store.insert(2, "\x82"), 2);
    EXPECT_EQ(store.insert(2, "\xACy"), 3);
    EXPECT_EQ(all(store), "x\xE2\x82\xACy");
}

TEST(TextStore, PiecesOf61440BytesReadAsTheWholeText) {
    // CR LF pairs and a three-byte character across the borders of the pieces.
    constexpr std::size_t kPiece = 61440;
    std::string text;
    while (text.size() < 3 * kPiece + 100) {
        text += "line of text \xE2\x82\xAC\r\n";
    }
    // These two writes put the CR in the last byte of the first piece and the LF in the first byte
    // of the second. The replace below does the same at the next border: the lead byte of the euro
    // sign ends the second piece and its other two bytes open the third. Both changes keep the
    // size of the text.
    text[kPiece - 1] = '\r';
    text[kPiece] = '\n';
    text.replace(2 * kPiece - 1, 3, "\xE2\x82\xAC");
    TextStore whole;
    whole.insert(0, text);
    TextStore pieces;
    Ipt at = 0;
    for (std::size_t from = 0; from < text.size(); from += kPiece) {
        // Each piece goes in where the last one ended. The returned position has to be used, since
        // bytes and positions differ and a piece that only finishes a character or a line end adds
        // no position for those bytes.
        at = pieces.insert(at, std::string_view(text).substr(from, kPiece));
    }
    EXPECT_EQ(at, whole.length());
    EXPECT_EQ(all(pieces), all(whole));
    EXPECT_EQ(pieces.tree().check_invariants(), "");
}

TEST(TextStore, ExportOffsetsInsideACharacterGoToItsStart) {
    TextStore store;
    store.insert(0, "x\xE2\x82\xAC\ny"); // x, euro sign (3 bytes), line end (2), y
    const struct {
        ByteCount offset;
        Ipt ipt;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 4}, {99, 4}};
    // The euro sign fills bytes 1 to 3, the line end bytes 4 and 5, and y byte 6. Offset 5,
    // between CR and LF, therefore goes back to position 2, and offsets outside the text go to 0
    // or to the end, 4.
    for (const auto& c : cases) {
        EXPECT_EQ(store.ipt_at_export_offset(c.offset), c.ipt) << c.offset;
    }
    EXPECT_EQ(store.export_offset(3), 6);
    EXPECT_EQ(store.export_length(1, 3), 5);
}

TEST(TextStore, ExportStopsBeforeACrLfThatDoesNotFit) {
    TextStore store;
    store.insert(0, "a\nb");
    char buffer[8] = {};
    // ExportResult holds bytes first, then positions. With room for 2, "a" takes one byte and the
    // CR LF cannot fit in the other, so nothing of it is counted; with room for 3 the result is 3
    // bytes for 2 positions.
    EXPECT_EQ(store.export_to(0, buffer, 2), (ExportResult{1, 1}));
    EXPECT_EQ(std::string(buffer, 1), "a");
    EXPECT_EQ(store.export_to(0, buffer, 3), (ExportResult{3, 2}));
    EXPECT_EQ(std::string(buffer, 3), "a\r\n");
    EXPECT_EQ(store.export_to(2, buffer, 8), (ExportResult{1, 1}));
}

TEST(TextStore, ExportStopsBeforeACharacterThatDoesNotFit) {
    TextStore store;
    store.insert(0, "x\xE2\x82\xACy");
    char buffer[8] = {};
    // x takes one byte and the euro sign needs three, so sizes 1 to 3 all stop after x and only 4
    // lets both through. A null buffer, a negative size and a start past the end each give the
    // empty result.
    for (ByteCount size : {1, 2, 3}) {
        EXPECT_EQ(store.export_to(0, buffer, size), (ExportResult{1, 1})) << size;
    }
    EXPECT_EQ(store.export_to(0, buffer, 4), (ExportResult{4, 2}));
    EXPECT_EQ(store.export_to(0, nullptr, 4), (ExportResult{}));
    EXPECT_EQ(store.export_to(0, buffer, -1), (ExportResult{}));
    EXPECT_EQ(store.export_to(99, buffer, 4), (ExportResult{}));
}

TEST(TextStore, ExportInStepsCoversTheText) {
    // As MLM_EXPORT is called again and again with the start and count it left.
    TextStore store;
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += "r\xC3\xA9sum\xC3\xA9 " + std::to_string(i) + "\r\n";
    }
    store.insert(0, text);
    std::string out;
    char buffer[7];
    for (Ipt at = 0; at < store.length();) {
        const ExportResult r = store.export_to(at, buffer, sizeof buffer);
        // A step that moved no position would repeat forever, so this must stop the test and not
        // merely record a failure. The 7-byte buffer has room for any single character or CR LF of
        // this text.
        ASSERT_GT(r.positions, 0);
        out.append(buffer, static_cast<std::size_t>(r.bytes));
        at += r.positions;
    }
    EXPECT_EQ(out, text);
}

TEST(TextStore, LinesOfATextEndingInALineEnd) {
    TextStore store;
    store.insert(0, "a\nbc\n");
    EXPECT_EQ(store.line_count(), 3);
    EXPECT_EQ(store.line_start(2), 5);
    EXPECT_EQ(store.line_length(2), 0);
    EXPECT_EQ(store.line_text(2), "");
    EXPECT_EQ(store.line_length(1), 2);
    EXPECT_EQ(store.line_of(5), 2);
    EXPECT_EQ(store.line_of(4), 1);
}

TEST(TextStore, LineArgumentsAreClamped) {
    TextStore store;
    EXPECT_EQ(store.line_count(), 1);
    EXPECT_EQ(store.line_start(0), 0);
    store.insert(0, "one\ntwo\nthree");
    const struct {
        LineIndex line;
        Ipt start;
    } cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {1, 4}, {2, 8}, {3, 8}, {1000, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(store.line_start(c.line), c.start) << c.line;
    }
    EXPECT_EQ(store.line_of(-3), 0);
    EXPECT_EQ(store.line_of(1000), 2);
}

// insert returns the position after the new text and erase the number of positions removed. From
// "abcd", erasing 99 at 2 can remove only c and d, hence 2.
TEST(TextStore, EditArgumentsAreClamped) {
    TextStore store;
    EXPECT_EQ(store.insert(-4, "abc"), 3);
    EXPECT_EQ(store.insert(99, "d"), 4);
    EXPECT_EQ(store.erase(1, -3), 0);
    EXPECT_EQ(store.erase(2, 99), 2);
    EXPECT_EQ(store.erase(99, 1), 0);
    EXPECT_EQ(all(store), "ab");
    EXPECT_EQ(store.replace(1, 0, "X"), 2); // an inverted range is empty at its start
    EXPECT_EQ(all(store), "aXb");
}

TEST(TextStore, NulIsAnOrdinaryCharacter) {
    TextStore store;
    // The length is given because a string_view made from a plain literal would stop at the NUL
    // and hold only "a". The same holds for the one-character pattern below, which would otherwise
    // be empty.
    store.insert(0, std::string_view("a\0b", 3));
    EXPECT_EQ(store.length(), 3);
    EXPECT_EQ(all(store), std::string("a\0b", 3));
    EXPECT_EQ(store.search(std::string_view("\0", 1), 0, 3, CaseMode::Sensitive), (Match{1, 1}));
}

// One search and its expected result. The range runs from `from` up to but not including `to`, and
// a match has to lie wholly inside it.
struct SearchCase {
    const char* name;
    std::string pattern;
    Ipt from;
    Ipt to;
    CaseMode mode;
    std::optional<Match> found;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class TextStoreSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(TextStoreSearch, FindsTheFirstMatchInTheRange) {
    TextStore store;
    // Positions: "Hello" 0-4, line end 5, "Kelvin sign " 6-17, U+212A 18, " h" 19-20, line end
    // 21, "hello" 22-26.
    store.insert(0, "Hello\r\nKelvin sign \xE2\x84\xAA h\nhello");
    const SearchCase& c = GetParam();
    EXPECT_EQ(store.search(c.pattern, c.from, c.to, c.mode), c.found);
}

// The final o of the second "hello" is at 26, so `to` must be 27 for a match there and 26 finds
// nothing. Match lengths are in positions: "o\r\nK" is 4 bytes but 3 positions, from 4. The lambda
// turns each name into part of a test name, so names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextStoreSearch,
    ::testing::Values(
        SearchCase{"sensitive", "hello", 0, 99, CaseMode::Sensitive, Match{22, 5}},
        SearchCase{"blind", "hello", 0, 99, CaseMode::Blind, Match{0, 5}},
        SearchCase{"no_wrap", "Hello", 1, 99, CaseMode::Sensitive, std::nullopt},
        SearchCase{"match_must_end_by_to", "hello", 22, 26, CaseMode::Sensitive, std::nullopt},
        SearchCase{"match_ending_at_to", "hello", 22, 27, CaseMode::Sensitive, Match{22, 5}},
        SearchCase{"empty_pattern", "", 0, 99, CaseMode::Blind, std::nullopt},
        SearchCase{"inverted_range", "hello", 20, 3, CaseMode::Blind, std::nullopt},
        SearchCase{"crlf_matches_line_end", "o\r\nK", 0, 99, CaseMode::Sensitive, Match{4, 3}},
        SearchCase{"lone_cr_matches_line_end", "o\rK", 0, 99, CaseMode::Sensitive, Match{4, 3}},
        SearchCase{"kelvin_sign_folds_to_k", "k h", 0, 99, CaseMode::Blind, Match{18, 3}},
        SearchCase{"kelvin_sign_sensitive", "k h", 0, 99, CaseMode::Sensitive, std::nullopt},
        SearchCase{"negative_from_is_start", "hello", -5, 99, CaseMode::Blind, Match{0, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextStore, ChangeAllReplacesEveryMatchInOneUndoStep) {
    TextStore store;
    store.insert(0, "cat Cat cAT dog cat");
    // Starting at 1 leaves the first "cat" alone, since it begins at 0, so three of the four are
    // changed. The CR LF in the replacement is stored as one line end, as in an insert.
    EXPECT_EQ(store.change_all("cat", "lion\r\n", 1, 99, CaseMode::Blind), 3);
    EXPECT_EQ(all(store), "cat lion\n lion\n dog lion\n");
    // Neither this call nor the next changes the text, and neither may leave an undo step: the
    // single undo below has to take back the change of three.
    EXPECT_EQ(store.change_all("", "x", 0, 99, CaseMode::Blind), 0);
    EXPECT_EQ(store.change_all("zebra", "x", 0, 99, CaseMode::Blind), 0);
    ASSERT_TRUE(store.undo());
    EXPECT_EQ(all(store), "cat Cat cAT dog cat");
    ASSERT_TRUE(store.redo());
    EXPECT_EQ(all(store), "cat lion\n lion\n dog lion\n");
}

TEST(TextStore, ChangeAllMatchesDoNotOverlap) {
    TextStore store;
    store.insert(0, "aaaaa");
    // The search goes on after each match, so the pairs at 0 and 2 are replaced and the fifth a is
    // left over.
    EXPECT_EQ(store.change_all("aa", "b", 0, 5, CaseMode::Sensitive), 2);
    EXPECT_EQ(all(store), "bba");
}

// Keeps a copy of each notice in order, so that a whole series can be compared at once.
class RecordingView : public TextObserver {
public:
    void text_changed(const TextChange& change) override { changes.push_back(change); }
    std::vector<TextChange> changes;
};

TEST(TextStore, ObserversHearOneNoticePerChange) {
    TextStore store;
    RecordingView view;
    store.add_observer(view);
    store.insert(0, "one\ntwo\nthree");
    store.replace(4, 8, "2\n2\n2\n");
    store.change_all("2", "II", 0, 99, CaseMode::Sensitive);
    store.undo();
    store.remove_observer(view);
    store.insert(0, "unheard");
    // Fields are the start, positions removed and inserted, the line of the start, then line ends
    // removed and inserted. The change-all sends one notice for the span from its first match to
    // its last: matches at 4, 6 and 8 cover 5 positions, which become 8. Undo swaps the two
    // counts. The insert after remove_observer adds no entry.
    const std::vector<TextChange> expected = {
        {0, 0, 13, 0, 0, 2}, // insert
        {4, 4, 6, 1, 1, 3},  // "two\n" replaced by "2\n2\n2\n"
        {4, 5, 8, 1, 2, 2},  // "2\n2\n2" -> "II\nII\nII"
        {4, 8, 5, 1, 2, 2},  // undo of the change-all
    };
    EXPECT_EQ(view.changes, expected);
}

TEST(TextStore, FiftyMegabyteSingleLine) {
    const std::string line(50 << 20, 'x');
    TextStore store;
    store.insert(0, line);
    EXPECT_EQ(store.line_count(), 1);
    EXPECT_EQ(store.length(), static_cast<Ipt>(line.size()));
    // One position but two bytes, which is why the line grows by 1 and the export offset by 2. The
    // blind search below looks for the capital form and must find it here.
    store.insert(25 << 20, "\xC3\xA9");
    EXPECT_EQ(store.line_length(0), static_cast<Ipt>(line.size()) + 1);
    EXPECT_EQ(store.export_offset(store.length()), static_cast<ByteCount>(line.size()) + 2);
    EXPECT_EQ(store.search("\xC3\x89", 0, store.length(), CaseMode::Blind), (Match{25 << 20, 1}));
    EXPECT_FALSE(store.search("xy", 0, store.length(), CaseMode::Sensitive));
    EXPECT_EQ(store.tree().check_invariants(), "");
    // Leaves only the first and the last x, so nearly the whole tree goes in one erase.
    store.erase(1, store.length() - 2);
    EXPECT_EQ(all(store), "xx");
    EXPECT_EQ(store.tree().check_invariants(), "");
}

// Found by the differential test: an erase from inside the first branch to inside the last left
// a branch of one child on each side, and merging the two branches did not mend their children.
TEST(TextStoreRegression, EraseAcrossBranchesMendsTheSeam) {
    TextStore store;
    store.insert(0, std::string(400000, 'a'));
    // The erase below cuts through branches only if the tree has them, so a lower tree must fail
    // here and not pass without testing the seam.
    ASSERT_GE(store.tree().height(), 2);
    store.erase(10, store.length() - 20);
    EXPECT_EQ(store.tree().check_invariants(), "");
    EXPECT_EQ(store.length(), 20);
}

// Found by the differential test: the same seam, one level down, left a short leaf.
TEST(TextStoreRegression, ChangeAllOverManyLeavesLeavesNoShortLeaf) {
    TextStore store;
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "word " + std::to_string(i % 97) + "\n";
    }
    store.insert(0, text);
    // The pattern also matches the start of "word 10" to "word 19". Each match shrinks from 6
    // characters to 1, so the changed leaves lose text and have to be brought back to a valid
    // size.
    EXPECT_GT(store.change_all("word 1", "w", 100, store.length() - 100, CaseMode::Sensitive), 0);
    EXPECT_EQ(store.tree().check_invariants(), "");
}

TEST(TextStore, LargeTreeSurvivesEditsAtItsBorders) {
    // Enough leaves for a tree of three levels; erases that cut through branches.
    std::string text;
    for (int i = 0; i < 400000; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    TextStore store;
    store.insert(0, text);
    ASSERT_GE(store.tree().height(), 3);
    // The text is ASCII with LF line ends, so positions and byte indexes are the same and a plain
    // string can take the same edits as the store.
    std::string expected = text;
    const struct {
        Ipt at;
        Ipt count;
    } erases[] = {{1, 3000000}, {0, 1}, {100, 5}, {4096, 4096 * 33}};
    for (const auto& e : erases) {
        store.erase(e.at, e.count);
        expected.erase(static_cast<std::size_t>(e.at), static_cast<std::size_t>(e.count));
        // Checked after each erase, and fatal, so that a failure points at the first erase that
        // broke the tree.
        ASSERT_EQ(store.tree().check_invariants(), "");
    }
    store.insert(500, text.substr(0, 300000));
    expected.insert(500, text.substr(0, 300000));
    EXPECT_EQ(store.tree().check_invariants(), "");
    EXPECT_EQ(all(store), expected);
    EXPECT_EQ(store.line_count(), std::count(expected.begin(), expected.end(), '\n') + 1);
}

// Work split over threads gives what one thread gives, with cuts anywhere: inside a CR LF and a
// character of the input, inside overlapping candidates ("aa" in "aaa...", where a cut in the
// wrong place shifts every later match), and inside a case-blind match of another length.
struct SplitCase {
    const char* name;
    std::string_view text;
    std::string_view pattern;
    CaseMode mode;
};

class TextStoreSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TextStoreSplit, GivesWhatOneThreadGives) {
    const SplitCase& c = GetParam();
    // A part of one byte allows a cut between any two bytes; larger parts move the cuts to other
    // places in the characters, line ends and matches.
    for (std::size_t part = 1; part <= 9; ++part) {
        SCOPED_TRACE("parts of " + std::to_string(part));
        TextStore one;
        TextStore split(UndoLimits{},
                        WorkSplit{.part_bytes = part, .max_threads = 4, .block_part_bytes = 0});
        EXPECT_EQ(split.insert(0, c.text), one.insert(0, c.text));
        EXPECT_EQ(split.text(0, split.length(), LineEnds::Lf),
                  one.text(0, one.length(), LineEnds::Lf));
        for (Ipt from : {Ipt{0}, Ipt{1}, Ipt{4}}) {
            EXPECT_EQ(split.search(c.pattern, from, split.length(), c.mode),
                      one.search(c.pattern, from, one.length(), c.mode));
        }
        // Both buffers start with the same filler and are compared in full, so a stray write past
        // the reported bytes shows up too. They hold 64 bytes, which the largest size below must
        // not exceed.
        std::string a(64, '#');
        std::string b(64, '#');
        for (ByteCount size : {ByteCount{5}, ByteCount{13}, ByteCount{64}}) {
            EXPECT_EQ(split.export_to(1, a.data(), size), one.export_to(1, b.data(), size));
            EXPECT_EQ(a, b);
        }
        // Comes after the searches and exports because it edits both stores. Starting at 1 shifts
        // the pairing in the overlapping texts: in "aaaa" the first "aa" taken is at 1, not 0.
        EXPECT_EQ(split.change_all(c.pattern, "<>", 1, split.length(), c.mode),
                  one.change_all(c.pattern, "<>", 1, one.length(), c.mode));
        EXPECT_EQ(split.text(0, split.length(), LineEnds::CrLf),
                  one.text(0, one.length(), LineEnds::CrLf));
        EXPECT_EQ(split.tree().check_invariants(), "");
    }
}

// Some literals are broken in two because a hex escape takes every hex digit that follows: "\x82b"
// would be read as one escape, not as a byte and the letter b. In KelvinFoldsToK a match of the
// two-byte pattern can cover 2, 4 or 6 bytes of text, so its end cannot be worked out from the
// pattern's size.
INSTANTIATE_TEST_SUITE_P(
    Cuts, TextStoreSplit,
    ::testing::Values(
        SplitCase{"Overlapping", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aa",
                  CaseMode::Sensitive},
        SplitCase{"OverlappingBlind", "aAaAaAaAaAaAaAaAaAaAaAaAaAaAaAaAa", "aaa", CaseMode::Blind},
        SplitCase{"LineEnds", "ab\r\ncd\r\n\r\nef\rgh\r\n\r\r\nij\r\nab\r\ncd", "\r\nab",
                  CaseMode::Sensitive},
        SplitCase{"Characters",
                  "\xE2\x82\xAC\xC3\xA9x\xE2\x82\xAC\xC3\xA9x\xE2\x82\xAC\xC3\xA9x\xE2\x82\xAC",
                  "\xC3\xA9x\xE2\x82\xAC", CaseMode::Sensitive},
        SplitCase{"KelvinFoldsToK",
                  "k\xE2\x84\xAAk\xE2\x84\xAA"
                  "kkKK\xE2\x84\xAAkK",
                  "kk", CaseMode::Blind},
        SplitCase{"InvalidBytes",
                  "a\xFF\xE2\x82"
                  "b\x80\xC0\xAF"
                  "a\xFF\xE2\x82"
                  "b",
                  "\xEF\xBF\xBD"
                  "b",
                  CaseMode::Sensitive},
        // Parts without a match between two that have one, a match where a part starts and
        // text after the last match: the unchanged text between matches is copied part by part.
        SplitCase{"FarApart", "xab----------------------ab--------------------ab-", "ab",
                  CaseMode::Sensitive}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pm::mle
