// Differential test of the text store against a plain model, with the tree's invariants.
//
// Long seeded random sequences of edits and queries, no divergence allowed; long sweeps on
// request (see LongRunsOnRequest).
#include "reference_text.h"

#include "base/utf8.h"
#include "mle/text_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace pm::mle {
namespace {

using model::reference_decode;
using model::reference_encode;
using model::ReferenceText;

// A view that keeps its own copy of the text from change notices alone, checking each notice's
// line figures against that copy.
class MirrorView : public TextObserver {
public:
    explicit MirrorView(const TextStore& store) : store_(store) {}

    void text_changed(const TextChange& c) override {
        const auto start = static_cast<std::size_t>(c.start);
        const auto removed = static_cast<std::size_t>(c.removed);
        if (start + removed > text_.size()) {
            problem_ = "change past the end of the text";
            return;
        }
        const std::u32string added =
            reference_decode(store_.text(c.start, c.start + c.inserted, LineEnds::Lf));
        const auto lfs = [](auto begin, auto end) { return std::count(begin, end, U'\n'); };
        const TextChange expected{c.start,
                                  c.removed,
                                  static_cast<Ipt>(added.size()),
                                  lfs(text_.begin(), text_.begin() + c.start),
                                  lfs(text_.begin() + c.start, text_.begin() + c.start + c.removed),
                                  lfs(added.begin(), added.end())};
        if (!(expected == c) && problem_.empty()) {
            problem_ = "change notice with wrong figures at " + std::to_string(c.start);
        }
        text_.replace(start, removed, added);
    }

    const std::u32string& text() const { return text_; }
    const std::string& problem() const { return problem_; }

private:
    const TextStore& store_;
    std::u32string text_;
    std::string problem_;
};

// Pieces of raw input: line ends of every kind, NUL, multi-byte characters, characters that
// fold specially (Kelvin sign, long s, final sigma), and ill-formed sequences.
constexpr std::string_view kPieces[] = {
    "a",
    "b",
    "B",
    "k",
    "K",
    "s",
    "S",
    " ",
    "xy",
    "\r",
    "\n",
    "\r\n",
    std::string_view("\0", 1),
    "\xC3\xA9",         // e acute
    "\xC3\x89",         // E acute
    "\xE2\x82\xAC",     // euro sign
    "\xF0\x9F\x98\x80", // an emoji, four bytes
    "\xE2\x84\xAA",     // Kelvin sign, folds to k
    "\xC5\xBF",         // long s, folds to s
    "\xCF\x82",
    "\xCF\x83",
    "\xCE\xA3", // final sigma, sigma, capital sigma
    "\x80",
    "\xBF",
    "\xC0\xAF",
    "\xE2\x82",
    "\xED\xA0\x80",
    "\xF4\x90\x80\x80",
    "\xFF",
    "\xF0\x9F",
    "\xE0\x80\xAF",
};

class Fuzzer {
public:
    // Odd seeds keep a version of the tree for every edit that removes anything, even seeds
    // copy what went for all but the biggest: both kinds of undo record get mixed.
    explicit Fuzzer(std::uint64_t seed, WorkSplit split = {})
        : rng_(seed),
          store_(UndoLimits{std::size_t{1} << 40, seed % 2 ? 0 : ByteCount{1} << 14}, split),
          view_(store_) {
        store_.add_observer(view_);
    }
    ~Fuzzer() { store_.remove_observer(view_); }

    void run(int steps) {
        for (int i = 0; i < steps && !::testing::Test::HasFailure(); ++i) {
            step(i);
        }
    }

private:
    std::int64_t pick(std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng_);
    }
    Ipt any_ipt() { return pick(-2, ref_.length() + 2); }

    std::string raw_text(int max_pieces) {
        std::string out;
        const auto n = pick(1, max_pieces);
        for (std::int64_t i = 0; i < n; ++i) {
            const auto k = pick(0, std::size(kPieces) - 1);
            out += kPieces[k];
        }
        return out;
    }

    // Lines of plain text long enough to spread over many leaves.
    std::string bulk_text() {
        std::string out;
        const auto lines = pick(50, 800);
        for (std::int64_t i = 0; i < lines; ++i) {
            out.append(static_cast<std::size_t>(pick(0, 60)), static_cast<char>('a' + pick(0, 25)));
            out += pick(0, 9) == 0 ? raw_text(3) : std::string();
            out += pick(0, 1) ? "\r\n" : "\n";
        }
        return out;
    }

    // A pattern that often occurs: a piece of the text itself, sometimes in other case.
    std::string pattern() {
        if (ref_.length() == 0 || pick(0, 3) == 0) {
            return raw_text(3);
        }
        const Ipt at = pick(0, ref_.length() - 1);
        const Ipt len = std::min<Ipt>(pick(1, 4), ref_.length() - at);
        std::string p = reference_encode(
            ref_.text().substr(static_cast<std::size_t>(at), static_cast<std::size_t>(len)),
            pick(0, 1) ? LineEnds::CrLf : LineEnds::Lf);
        if (pick(0, 1)) {
            for (char& c : p) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        return p;
    }

    // Raw bytes as a C string literal, for the trail.
    static std::string quoted(std::string_view raw) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string out = "\"";
        for (const char c : raw) {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
                out += c;
            } else {
                out += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
            }
        }
        return out + "\"";
    }

    void note(std::string what) {
        log_.push_back(std::move(what));
        if (log_.size() > 12) {
            log_.pop_front();
        }
    }
    std::string trail() const {
        std::string out;
        for (const std::string& s : log_) {
            out += s + "\n";
        }
        return out;
    }

    void edit_op(int kind) {
        switch (kind) {
        case 0: {
            const Ipt at = any_ipt();
            const std::string raw = raw_text(8);
            note("insert " + std::to_string(at) + " " + quoted(raw));
            EXPECT_EQ(store_.insert(at, raw), ref_.insert(at, raw, UndoRun::Separate));
            break;
        }
        case 1: {
            // A text in pieces, each at the end of the one before, split at any byte.
            const std::string raw = raw_text(10);
            Ipt at = any_ipt();
            Ipt ref_at = at;
            std::string pieces = "pieces at " + std::to_string(at);
            for (std::size_t from = 0; from < raw.size();) {
                const auto len = static_cast<std::size_t>(pick(1, 4));
                const std::string piece = raw.substr(from, len);
                pieces += " " + quoted(piece);
                at = store_.insert(at, piece);
                ref_at = ref_.insert(ref_at, piece, UndoRun::Separate);
                EXPECT_EQ(at, ref_at);
                from += len;
            }
            note(std::move(pieces));
            break;
        }
        case 2: {
            const Ipt at = any_ipt();
            const Ipt count = pick(0, 1) ? pick(-2, 6) : pick(0, ref_.length() / 2);
            note("erase " + std::to_string(at) + " " + std::to_string(count));
            EXPECT_EQ(store_.erase(at, count), ref_.erase(at, count));
            break;
        }
        case 3: {
            const Ipt from = any_ipt();
            const Ipt to = from + pick(-1, 10);
            const std::string raw = pick(0, 4) ? raw_text(5) : std::string();
            note("replace " + std::to_string(from) + " " + std::to_string(to) + " " + quoted(raw));
            EXPECT_EQ(store_.replace(from, to, raw), ref_.replace(from, to, raw));
            break;
        }
        case 4: {
            const Ipt at = any_ipt();
            const std::string raw = bulk_text();
            note("bulk insert " + std::to_string(at));
            EXPECT_EQ(store_.insert(at, raw), ref_.insert(at, raw, UndoRun::Separate));
            break;
        }
        }
    }

    void step(int index) {
        // The model keeps a copy of the text for every step: forgetting them now and then, as
        // the control does when its whole text is set, keeps a long run within memory.
        if (pick(0, 499) == 0) {
            note("reset undo");
            store_.reset_undo();
            ref_.reset_undo();
            typing_at_.reset();
            check(index);
            return;
        }
        const auto dice = pick(0, 99);
        const bool typing = dice < 10;
        if (typing) {
            // Typing goes on where it ended, or starts elsewhere: anywhere, or a little before
            // its end, inside or just before what the open step changed. Mostly the cursor went
            // there, which breaks the run; without a break, typing that touches the open step
            // joins it.
            Ipt at = any_ipt();
            if (typing_at_) {
                const auto where = pick(0, 7);
                at = where == 0 ? at : where == 1 ? *typing_at_ - pick(1, 4) : *typing_at_;
            }
            if (at != typing_at_ && pick(0, 2)) {
                note("break");
                store_.break_undo_run();
                ref_.break_run();
            }
            const std::string raw = raw_text(2);
            note("type at " + std::to_string(at) + " " + quoted(raw));
            const Ipt end = store_.insert(at, raw, UndoRun::Typing);
            EXPECT_EQ(end, ref_.insert(at, raw, UndoRun::Typing));
            typing_at_ = end;
        } else if (dice < 40) {
            // Keep the text between a few and a few hundred kilobytes.
            const int kind = ref_.length() > 200000 ? 2 : static_cast<int>(pick(0, 3));
            edit_op(dice < 13 && ref_.length() < 100000 ? 4 : kind);
        } else if (dice < 44) {
            note("group");
            UndoGroup group = store_.undo_group();
            ref_.begin_group();
            for (std::int64_t i = pick(1, 3); i > 0; --i) {
                edit_op(static_cast<int>(pick(0, 3)));
            }
            ref_.end_group();
        } else if (dice < 51) {
            note("undo");
            EXPECT_EQ(store_.undo().has_value(), ref_.undo());
        } else if (dice < 55) {
            note("redo");
            EXPECT_EQ(store_.redo().has_value(), ref_.redo());
        } else if (dice < 58) {
            const std::string p = pattern();
            const std::string with = pick(0, 3) ? raw_text(3) : std::string();
            const Ipt from = any_ipt();
            const Ipt to = pick(0, 1) ? any_ipt() : ref_.length();
            const CaseMode mode = pick(0, 1) ? CaseMode::Blind : CaseMode::Sensitive;
            note("change all");
            EXPECT_EQ(store_.change_all(p, with, from, to, mode),
                      ref_.change_all(p, with, from, to, mode));
        } else {
            query(dice);
            return;
        }
        if (!typing) {
            typing_at_.reset();
        }
        check(index);
    }

    void query(std::int64_t dice) {
        if (dice < 68) {
            const Ipt from = any_ipt();
            const ByteCount size = pick(0, 24);
            std::string buffer(static_cast<std::size_t>(size) + 1, '#');
            const ExportResult got = store_.export_to(from, buffer.data(), size);
            const std::string want = ref_.export_to(from, size);
            EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(got.bytes)), want);
            EXPECT_EQ(got.positions, static_cast<Ipt>(reference_decode(want).size()));
            EXPECT_EQ(buffer.back(), '#') << "export wrote past its size";
        } else if (dice < 80) {
            const std::string p = pattern();
            const Ipt from = any_ipt();
            const Ipt to = pick(0, 1) ? any_ipt() : ref_.length();
            const CaseMode mode = pick(0, 1) ? CaseMode::Blind : CaseMode::Sensitive;
            EXPECT_EQ(store_.search(p, from, to, mode), ref_.search(p, from, to, mode))
                << "pattern " << p << " from " << from << " to " << to;
        } else if (dice < 90) {
            const LineIndex line = pick(-3, ref_.line_count() + 2);
            const Ipt ipt = any_ipt();
            EXPECT_EQ(store_.line_of(ipt), ref_.line_of(ipt));
            EXPECT_EQ(store_.line_start(line), ref_.line_start(line)) << "line " << line;
            EXPECT_EQ(store_.line_length(line), ref_.line_length(line)) << "line " << line;
            const Ipt start = ref_.line_start(line);
            EXPECT_EQ(reference_decode(store_.line_text(line)),
                      ref_.text().substr(static_cast<std::size_t>(start),
                                         static_cast<std::size_t>(ref_.line_length(line))));
        } else {
            const Ipt a = any_ipt();
            const Ipt b = any_ipt();
            const ByteCount offset = pick(-3, ref_.export_offset(ref_.length()) + 3);
            EXPECT_EQ(store_.export_offset(a), ref_.export_offset(a));
            EXPECT_EQ(store_.ipt_at_export_offset(offset), ref_.ipt_at_export_offset(offset))
                << "offset " << offset;
            const Ipt from = std::clamp<Ipt>(a, 0, ref_.length());
            const Ipt to = std::clamp<Ipt>(b, from, ref_.length());
            EXPECT_EQ(store_.export_length(a, b),
                      ref_.export_offset(to) - ref_.export_offset(from));
        }
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "after:\n" << trail();
        }
    }

    void check(int index) {
        const std::string problem = store_.tree().check_invariants();
        ASSERT_EQ(problem, "") << "after:\n" << trail();
        ASSERT_EQ(store_.length(), ref_.length()) << "after:\n" << trail();
        ASSERT_EQ(store_.line_count(), ref_.line_count());
        ASSERT_EQ(store_.can_undo(), ref_.can_undo());
        ASSERT_EQ(store_.can_redo(), ref_.can_redo());
        ASSERT_EQ(view_.problem(), "") << "after:\n" << trail();
        if (index % 16 == 0) {
            ASSERT_EQ(reference_decode(store_.text(0, store_.length(), LineEnds::Lf)), ref_.text())
                << "after:\n"
                << trail();
            ASSERT_EQ(view_.text(), ref_.text()) << "after:\n" << trail();
            ASSERT_EQ(store_.text(0, store_.length(), LineEnds::CrLf),
                      reference_encode(ref_.text(), LineEnds::CrLf));
        }
    }

    std::mt19937_64 rng_;
    TextStore store_; // no step is dropped: the model keeps them all
    ReferenceText ref_;
    MirrorView view_;
    std::optional<Ipt> typing_at_;
    std::deque<std::string> log_;
};

TEST(TextStoreFuzz, ShortSeededRunsMatchTheModel) {
    for (std::uint64_t seed = 1; seed <= 6 && !HasFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Fuzzer(seed).run(1200);
    }
}

// Work split over threads in parts far smaller than in use, down to a byte: cuts fall inside
// line ends, characters and matches, and every insert, export, search and change-all splits.
WorkSplit small_split(std::uint64_t seed) {
    constexpr std::size_t kPartBytes[] = {1, 3, 40, 700};
    // Half the seeds build every part's leaves in leaf blocks, which big inserts use.
    return {.part_bytes = kPartBytes[seed % std::size(kPartBytes)],
            .max_threads = static_cast<unsigned>(2 + seed % 3),
            .block_part_bytes = seed % 2 ? 0 : WorkSplit{}.block_part_bytes};
}

TEST(TextStoreFuzz, WorkSplitOverThreadsMatchesTheModel) {
    for (std::uint64_t seed = 1; seed <= 6 && !HasFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Fuzzer(seed, small_split(seed)).run(1200);
    }
}

// Short sequences on which the store and the model once parted, replayed step by step.
struct ReplayStep {
    enum class Kind { Insert, Type, Undo, Redo };
    Kind kind;
    Ipt at = 0;
    std::string_view raw = {};
};

struct Replay {
    const char* name;
    std::vector<ReplayStep> steps;
};

TEST(TextStoreFuzz, SequencesOnceFoundMatchTheModel) {
    using K = ReplayStep::Kind;
    const Replay replays[] = {
        // Seed 1059: typing inside the open typing step, no break between, joins the step.
        {"typing inside the open step",
         {{K::Type, 0, "\xCF\x82"},
          {K::Type, 0, "b\xE2\x82\xAC"},
          {K::Undo},
          {K::Redo},
          {K::Undo}}},
        // Seed 1133: a redo with nothing to redo ends neither the typing step nor the run of
        // pieces, so the byte after it finishes the character before it.
        {"nothing to redo",
         {{K::Type, 0, "B\xE2\x82"}, {K::Redo}, {K::Type, 2, "\xBF"}, {K::Undo}, {K::Undo}}},
        // The typing step that finishes a pasted CR changed the line end before it, so typing
        // before that line end joins the step.
        {"typing before a line end it finished",
         {{K::Insert, 0, "a\r"}, {K::Type, 2, "\n"}, {K::Type, 1, "x"}, {K::Undo}, {K::Undo}}},
    };
    for (const Replay& replay : replays) {
        SCOPED_TRACE(replay.name);
        TextStore store;
        ReferenceText ref;
        for (std::size_t i = 0; i < replay.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const ReplayStep& step = replay.steps[i];
            switch (step.kind) {
            case K::Insert:
                EXPECT_EQ(store.insert(step.at, step.raw),
                          ref.insert(step.at, step.raw, UndoRun::Separate));
                break;
            case K::Type:
                EXPECT_EQ(store.insert(step.at, step.raw, UndoRun::Typing),
                          ref.insert(step.at, step.raw, UndoRun::Typing));
                break;
            case K::Undo: EXPECT_EQ(store.undo().has_value(), ref.undo()); break;
            case K::Redo: EXPECT_EQ(store.redo().has_value(), ref.redo()); break;
            }
            EXPECT_EQ(reference_decode(store.text(0, store.length(), LineEnds::Lf)), ref.text());
            EXPECT_EQ(store.can_undo(), ref.can_undo());
            EXPECT_EQ(store.can_redo(), ref.can_redo());
        }
    }
}

// Trees of three levels, which the model-sized texts above do not reach: big inserts
// and erases on megabytes of ASCII against a std::string, where positions are bytes.
TEST(TextStoreFuzz, DeepTreeEditsMatchAString) {
    std::mt19937_64 rng(77);
    auto pick = [&](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
    };
    std::string expected;
    for (int i = 0; i < 300000; ++i) {
        expected += std::to_string(i) + (i % 3 ? " " : "\n");
    }
    TextStore store;
    store.insert(0, expected);
    int deepest = store.tree().height();
    for (int step = 0; step < 1000; ++step) {
        const auto at =
            static_cast<std::size_t>(pick(0, static_cast<std::int64_t>(expected.size())));
        if (pick(0, 1) == 0 && expected.size() < (8u << 20)) {
            const std::string piece =
                expected.substr(at / 2, static_cast<std::size_t>(pick(1, 400000)));
            store.insert(static_cast<Ipt>(at), piece);
            expected.insert(at, piece);
        } else {
            const auto count = static_cast<std::size_t>(pick(0, pick(0, 1) ? 50 : 300000));
            store.erase(static_cast<Ipt>(at), static_cast<Ipt>(count));
            expected.erase(at, count);
        }
        deepest = std::max(deepest, store.tree().height());
        if (step % 10 == 0) {
            ASSERT_EQ(store.tree().check_invariants(), "") << "step " << step;
            ASSERT_EQ(store.length(), static_cast<Ipt>(expected.size()));
        }
    }
    EXPECT_EQ(store.text(0, store.length(), LineEnds::Lf), expected);
    EXPECT_EQ(store.line_count(), std::count(expected.begin(), expected.end(), '\n') + 1);
    EXPECT_GE(deepest, 3);
}

// Typing in a tree of three levels as the edit control types: bursts of characters, each behind
// the one before, at places far apart, a Backspace now and then, leaves filling up and splitting.
// Copies of the tree taken before and in the middle of each burst must not change with it (the
// copies share nodes), and undoing a burst gives the text before it.
TEST(TextStoreFuzz, TypingInADeepTreeMatchesAString) {
    std::mt19937_64 rng(91);
    std::string expected;
    for (int i = 0; i < 300000; ++i) {
        expected += std::to_string(i) + (i % 3 ? " " : "\n");
    }
    TextStore store;
    store.insert(0, expected);
    store.reset_undo();
    ASSERT_GE(store.tree().height(), 3);
    const auto whole = [](const TextTree& tree) { return copy_text(tree, 0, tree.length()); };
    for (int burst = 0; burst < 200; ++burst) {
        const std::string before = expected;
        const TextTree kept = store.tree();
        store.break_undo_run();
        auto at = static_cast<Ipt>(rng() % (expected.size() + 1));
        const bool backspaces = burst % 2 == 1;
        std::optional<TextTree> mid_burst;
        std::string at_mid_burst;
        for (int k = static_cast<int>(rng() % 600); k >= 0; --k) {
            if (k == 20) {
                mid_burst = store.tree();
                at_mid_burst = expected;
            }
            if (backspaces && at > 0 && rng() % 6 == 0) {
                store.erase(at - 1, 1, UndoRun::Typing);
                expected.erase(static_cast<std::size_t>(--at), 1);
            } else {
                const char c = "xy\n"[rng() % 3];
                at = store.insert(at, std::string(1, c), UndoRun::Typing);
                expected.insert(static_cast<std::size_t>(at - 1), 1, c);
            }
        }
        ASSERT_EQ(whole(kept), before) << "burst " << burst;
        if (mid_burst) {
            ASSERT_EQ(whole(*mid_burst), at_mid_burst) << "burst " << burst;
        }
        if (burst % 10 == 0) {
            ASSERT_EQ(store.tree().check_invariants(), "") << "burst " << burst;
            ASSERT_EQ(whole(store.tree()), expected) << "burst " << burst;
            if (!backspaces) {
                ASSERT_TRUE(store.undo());
                ASSERT_EQ(whole(store.tree()), before) << "undo of burst " << burst;
                ASSERT_TRUE(store.redo());
            }
        }
    }
    EXPECT_EQ(whole(store.tree()), expected);
    EXPECT_EQ(store.line_count(), std::count(expected.begin(), expected.end(), '\n') + 1);
}

// One-character inserts of every width into a tree whose leaves are some all ASCII and some
// mixed, at random places and as typing, each place checked as the tree reports it (code
// point, byte, line) against the bytes of a plain UTF-8 string.
TEST(TextStoreFuzz, InsertsOfEveryWidthFindTheirPlace) {
    constexpr std::string_view kChars[] = {"a", "\n", "\xC3\xA9", "\xE2\x82\xAC",
                                           "\xF0\x9F\x98\x80"};
    std::mt19937_64 rng(5);
    std::string expected;
    while (expected.size() < 80000) {
        const bool plain = expected.size() / 5000 % 2 == 0; // runs longer than a leaf
        expected += plain ? kChars[rng() % 2] : kChars[rng() % 5];
    }
    TextTree tree;
    tree.insert(0, expected);
    ASSERT_GE(tree.height(), 2);
    const auto byte_of = [&](Ipt ipt) {
        std::size_t byte = 0;
        for (; ipt > 0; --ipt) {
            byte += utf8::sequence_length(static_cast<unsigned char>(expected[byte]));
        }
        return byte;
    };
    Ipt at = 0;
    for (int step = 0; step < 3000; ++step) {
        const std::string_view c = kChars[rng() % 5];
        const Location where = tree.insert(at, c);
        const std::size_t byte = byte_of(at);
        const Location expected_where{
            at, static_cast<ByteCount>(byte),
            std::count(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(byte),
                       '\n')};
        ASSERT_EQ(where, expected_where) << "step " << step;
        expected.insert(byte, c);
        // Typing goes on behind the new character; now and then the place jumps.
        at = step % 4 == 0 ? static_cast<Ipt>(rng() % static_cast<std::uint64_t>(tree.length() + 1))
                           : at + 1;
    }
    EXPECT_EQ(tree.check_invariants(), "");
    EXPECT_EQ(copy_text(tree, 0, tree.length()), expected);
}

// A number from the environment, or `fallback` when the variable is unset; anything else in it
// fails the test rather than quietly running something else.
std::uint64_t env_number(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr) {
        return fallback;
    }
    char* end = nullptr;
    const std::uint64_t value = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0') {
        ADD_FAILURE() << name << "=" << text << " is not a number";
        return fallback;
    }
    return value;
}

// CORVANE_FUZZ_SEEDS=<count> runs that many long sequences from seed CORVANE_FUZZ_SEED (1000),
// CORVANE_FUZZ_STEPS (20000) steps each, every third pair of seeds single-threaded and the others
// with the work split small; tools/long_fuzz.sh shards a sweep over the cores.
TEST(TextStoreFuzz, LongRunsOnRequest) {
    const std::uint64_t count = env_number("CORVANE_FUZZ_SEEDS", 0);
    if (count == 0) {
        GTEST_SKIP() << "set CORVANE_FUZZ_SEEDS=<number of seeds> to run";
    }
    const std::uint64_t first = env_number("CORVANE_FUZZ_SEED", 1000);
    const auto steps = static_cast<int>(env_number("CORVANE_FUZZ_STEPS", 20000));
    for (std::uint64_t seed = first; seed < first + count && !HasFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Fuzzer(seed, (seed / 2) % 3 == 0 ? WorkSplit{} : small_split(seed)).run(steps);
    }
}

} // namespace
} // namespace pm::mle
