// The edit control's text store under an edit script read from the fuzz input, against the
// plain model that the store's tests use: edits, queries, undo and change notices agree with the
// model, and the tree keeps its invariants.
#include "reference_text.h"

#include "mle/text_store.h"

#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace pm::mle;
using fuzz::require;
using model::reference_decode;
using model::reference_encode;
using model::ReferenceText;

// Steps per input, and the text length past which no more bulk text goes in: a text that far
// spreads over a score of leaves of at most 2 KiB, while the whole-text checks of the model and
// of the tree keep a step fast. (The store's unit tests take trees deeper.)
constexpr int kMaxSteps = 48;
constexpr Ipt kBulkLimit = 32000;
// Past 4 KiB an insert is cut into leaves as it is decoded: bulk text goes both ways.
constexpr std::size_t kMaxBulkBytes = 8000;
// Every this many steps, and at the end, the tree's invariants and the whole text are checked.
constexpr int kWholeCheckEvery = 4;

class NoticeLog final : public TextObserver {
public:
    void text_changed(const TextChange& change) override { changes.push_back(change); }
    std::vector<TextChange> changes;
};

LineIndex lfs(const std::u32string& text, std::size_t from, std::size_t count) {
    return std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                      text.begin() + static_cast<std::ptrdiff_t>(from + count), U'\n');
}

class Script {
public:
    Script(FuzzedDataProvider& in, WorkSplit split) : in_(in), store_(limits(in), split) {
        store_.add_observer(notices_);
    }
    ~Script() { store_.remove_observer(notices_); }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void run() {
        for (int step = 0; step < kMaxSteps && in_.remaining_bytes() > 0; ++step) {
            this->step();
            check_state(step % kWholeCheckEvery == kWholeCheckEvery - 1 ? Check::Whole
                                                                        : Check::Counts);
        }
        check_state(Check::Whole);
    }

private:
    // Some inputs keep a version of the tree for every edit that removes anything, the others
    // copy what went unless it is big, so that both kinds of undo record occur. The budget is
    // never reached: the model keeps every step.
    static UndoLimits limits(FuzzedDataProvider& in) {
        return {std::size_t{1} << 40, in.ConsumeBool() ? 0 : ByteCount{1} << 14};
    }

    Ipt any_ipt() { return in_.ConsumeIntegralInRange<Ipt>(-2, ref_.length() + 2); }
    std::string raw_text() { return in_.ConsumeRandomLengthString(24); }
    CaseMode any_mode() { return in_.ConsumeBool() ? CaseMode::Blind : CaseMode::Sensitive; }

    // Often a piece of the text itself, in either line-end form and sometimes in upper case, so
    // that searches find something.
    std::string pattern() {
        if (ref_.length() == 0 || in_.ConsumeBool()) {
            return raw_text();
        }
        const Ipt at = in_.ConsumeIntegralInRange<Ipt>(0, ref_.length() - 1);
        const Ipt len = std::min<Ipt>(in_.ConsumeIntegralInRange<Ipt>(1, 6), ref_.length() - at);
        std::string p = reference_encode(
            ref_.text().substr(static_cast<std::size_t>(at), static_cast<std::size_t>(len)),
            in_.ConsumeBool() ? LineEnds::CrLf : LineEnds::Lf);
        if (in_.ConsumeBool()) {
            std::transform(p.begin(), p.end(), p.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        }
        return p;
    }

    // A piece of the input repeated into a text that spreads over many leaves.
    std::string bulk_text() {
        std::string piece = raw_text();
        if (piece.empty()) {
            piece = "bulk\r\n";
        }
        const auto times = in_.ConsumeIntegralInRange<std::size_t>(1, kMaxBulkBytes / piece.size());
        std::string out;
        out.reserve(piece.size() * times);
        for (std::size_t i = 0; i < times; ++i) {
            out += piece;
        }
        return out;
    }

    enum class Op : int {
        Insert,
        Type,
        Pieces,
        Erase,
        Replace,
        Bulk,
        Group,
        Undo,
        Redo,
        ChangeAll,
        Export,
        Search,
        Lines,
        Offsets,
        Last = Offsets
    };

    void step() {
        const auto op =
            static_cast<Op>(in_.ConsumeIntegralInRange<int>(0, static_cast<int>(Op::Last)));
        switch (op) {
        case Op::Group: group(); break;
        case Op::Undo: noticed([&] { require(undo_redo(Direction::Back), "undo"); }); break;
        case Op::Redo: noticed([&] { require(undo_redo(Direction::Forward), "redo"); }); break;
        case Op::Export: check_export(); break;
        case Op::Search: check_search(); break;
        case Op::Lines: check_lines(); break;
        case Op::Offsets: check_offsets(); break;
        default: edit(op); break;
        }
    }

    enum class Direction { Back, Forward };

    // Whether the store undid (redid) a step exactly when the model did.
    bool undo_redo(Direction direction) {
        const bool back = direction == Direction::Back;
        const bool did = (back ? store_.undo() : store_.redo()).has_value();
        return did == (back ? ref_.undo() : ref_.redo());
    }

    void group() {
        const UndoGroup group = store_.undo_group();
        ref_.begin_group();
        typing_end_.reset();
        for (int i = in_.ConsumeIntegralInRange(1, 3); i > 0; --i) {
            edit(static_cast<Op>(in_.ConsumeIntegralInRange<int>(0, static_cast<int>(Op::Bulk))));
        }
        ref_.end_group();
        typing_end_.reset();
    }

    void edit(Op op) {
        switch (op) {
        case Op::Insert: {
            const Ipt at = any_ipt();
            const std::string raw = raw_text();
            noticed([&] {
                require(store_.insert(at, raw) == ref_.insert(at, raw, UndoRun::Separate),
                        "insert returns the end of what went in");
            });
            break;
        }
        case Op::Type: {
            // Typing goes on where the last typing ended, or starts anywhere else, with or
            // without the break that a move of the cursor makes.
            const Ipt at = typing_end_ && in_.ConsumeBool()
                               ? *typing_end_
                               : std::clamp<Ipt>(any_ipt(), 0, ref_.length());
            if (at != typing_end_ && in_.ConsumeBool()) {
                store_.break_undo_run();
                ref_.break_run();
            }
            const std::string raw = in_.ConsumeRandomLengthString(4);
            Ipt end = 0;
            noticed([&] {
                end = store_.insert(at, raw, UndoRun::Typing);
                require(end == ref_.insert(at, raw, UndoRun::Typing), "typing returns its end");
            });
            if (!raw.empty()) {
                typing_end_ = end;
            }
            break;
        }
        case Op::Pieces: {
            // One text in pieces of 1 to 4 bytes, each put at the end of the one before: split
            // line ends and characters join.
            const std::string raw = raw_text();
            Ipt at = any_ipt();
            for (std::size_t from = 0; from < raw.size();) {
                const auto len = in_.ConsumeIntegralInRange<std::size_t>(1, 4);
                const std::string piece = raw.substr(from, len);
                noticed([&] {
                    const Ipt end = store_.insert(at, piece);
                    require(end == ref_.insert(at, piece, UndoRun::Separate),
                            "a piece returns the end of the joined text");
                    at = end;
                });
                from += len;
            }
            break;
        }
        case Op::Erase: {
            const Ipt at = any_ipt();
            const Ipt count = in_.ConsumeBool() ? in_.ConsumeIntegralInRange<Ipt>(-2, 6)
                                                : in_.ConsumeIntegralInRange<Ipt>(0, ref_.length());
            noticed([&] {
                require(store_.erase(at, count) == ref_.erase(at, count), "erase counts what went");
            });
            break;
        }
        case Op::Replace: {
            const Ipt from = any_ipt();
            const Ipt to = from + in_.ConsumeIntegralInRange<Ipt>(-1, 12);
            const std::string raw = raw_text();
            noticed([&] {
                require(store_.replace(from, to, raw) == ref_.replace(from, to, raw),
                        "replace returns the end of what went in");
            });
            break;
        }
        case Op::Bulk: {
            if (ref_.length() > kBulkLimit) {
                break;
            }
            const Ipt at = any_ipt();
            const std::string raw = bulk_text();
            noticed([&] {
                require(store_.insert(at, raw) == ref_.insert(at, raw, UndoRun::Separate),
                        "a bulk insert returns the end of what went in");
            });
            break;
        }
        case Op::ChangeAll: {
            const std::string p = pattern();
            const std::string with = raw_text();
            const Ipt from = any_ipt();
            const Ipt to = in_.ConsumeBool() ? any_ipt() : ref_.length();
            const CaseMode mode = any_mode();
            noticed([&] {
                require(store_.change_all(p, with, from, to, mode) ==
                            ref_.change_all(p, with, from, to, mode),
                        "change all counts the model's matches");
            });
            break;
        }
        default: break;
        }
    }

    // Runs a change of both texts and checks the one notice it sends: the text before `start`
    // and after the removed positions is kept, and the line figures count the line ends of
    // each part. A change that leaves the text as it was may still send one.
    template <class Change>
    void noticed(Change&& change) {
        const std::u32string before = ref_.text();
        notices_.changes.clear();
        change();
        const std::u32string& after = ref_.text();
        if (notices_.changes.empty()) {
            require(before == after, "a change of the text sends a notice");
            return;
        }
        typing_end_.reset(); // any change ends a run of typing, as it does in the model
        require(notices_.changes.size() == 1, "one change sends one notice");
        const TextChange& c = notices_.changes.front();
        const auto start = static_cast<std::size_t>(c.start);
        const auto removed = static_cast<std::size_t>(c.removed);
        const auto inserted = static_cast<std::size_t>(c.inserted);
        require(c.start >= 0 && c.removed >= 0 && c.inserted >= 0 &&
                    start + removed <= before.size() && start + inserted <= after.size(),
                "a notice lies within the texts");
        require(
            before.compare(0, start, after, 0, start) == 0 &&
                before.compare(start + removed, std::u32string::npos, after, start + inserted) == 0,
            "a notice covers everything that changed");
        require(c.first_line == lfs(before, 0, start) &&
                    c.lines_removed == lfs(before, start, removed) &&
                    c.lines_inserted == lfs(after, start, inserted),
                "a notice's line figures count the line ends");
    }

    void check_export() {
        const Ipt from = any_ipt();
        const auto size = in_.ConsumeIntegralInRange<ByteCount>(0, 24);
        std::string buffer(static_cast<std::size_t>(size) + 1, '#');
        const ExportResult got = store_.export_to(from, buffer.data(), size);
        const std::string want = ref_.export_to(from, size);
        require(buffer.substr(0, static_cast<std::size_t>(got.bytes)) == want,
                "export writes as much as fits, whole characters and line ends");
        require(got.positions == static_cast<Ipt>(reference_decode(want).size()),
                "export counts the positions it wrote");
        require(buffer.back() == '#', "export stays within its size");
    }

    void check_search() {
        const std::string p = pattern();
        const Ipt from = any_ipt();
        const Ipt to = in_.ConsumeBool() ? any_ipt() : ref_.length();
        const CaseMode mode = any_mode();
        require(store_.search(p, from, to, mode) == ref_.search(p, from, to, mode),
                "search finds the model's first match");
    }

    void check_lines() {
        const LineIndex line = in_.ConsumeIntegralInRange<LineIndex>(-3, ref_.line_count() + 2);
        const Ipt ipt = any_ipt();
        require(store_.line_of(ipt) == ref_.line_of(ipt), "line_of");
        require(store_.line_start(line) == ref_.line_start(line), "line_start");
        require(store_.line_length(line) == ref_.line_length(line), "line_length");
        const auto start = static_cast<std::size_t>(ref_.line_start(line));
        const auto length = static_cast<std::size_t>(ref_.line_length(line));
        require(reference_decode(store_.line_text(line)) == ref_.text().substr(start, length),
                "line_text");
    }

    void check_offsets() {
        const Ipt a = any_ipt();
        const Ipt b = any_ipt();
        const auto offset =
            in_.ConsumeIntegralInRange<ByteCount>(-3, ref_.export_offset(ref_.length()) + 3);
        require(store_.export_offset(a) == ref_.export_offset(a), "export_offset");
        require(store_.ipt_at_export_offset(offset) == ref_.ipt_at_export_offset(offset),
                "ipt_at_export_offset");
        const Ipt from = std::clamp<Ipt>(a, 0, ref_.length());
        const Ipt to = std::clamp<Ipt>(b, from, ref_.length());
        require(store_.export_length(a, b) == ref_.export_offset(to) - ref_.export_offset(from),
                "export_length");
        const std::u32string part =
            ref_.text().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        require(store_.text(from, to, LineEnds::CrLf) == reference_encode(part, LineEnds::CrLf),
                "text of a range with CR LF line ends");
    }

    enum class Check { Counts, Whole };

    void check_state(Check check) {
        require(store_.length() == ref_.length(), "length");
        require(store_.line_count() == ref_.line_count(), "line_count");
        require(store_.can_undo() == ref_.can_undo() && store_.can_redo() == ref_.can_redo(),
                "can_undo and can_redo");
        if (check == Check::Whole) {
            const std::string problem = store_.tree().check_invariants();
            require(problem.empty(), problem);
            require(store_.text(0, store_.length(), LineEnds::Lf) ==
                        reference_encode(ref_.text(), LineEnds::Lf),
                    "the text with LF line ends");
            require(store_.text(0, store_.length(), LineEnds::CrLf) ==
                        reference_encode(ref_.text(), LineEnds::CrLf),
                    "the exported text");
        }
    }

    FuzzedDataProvider& in_;
    TextStore store_;
    ReferenceText ref_;
    NoticeLog notices_;
    std::optional<Ipt> typing_end_;
};

// Half the inputs have the store split its work over threads in parts of a few bytes, so that
// cuts fall inside line ends, characters and matches (the threads' starts make those runs
// slower, so the other half keeps the fuzzer quick). The choice comes from the input's length,
// not from its bytes, which keep their meaning for the script.
WorkSplit split_for(std::size_t size) {
    constexpr std::size_t kPartBytes[] = {1, 5, 300};
    if (size % 2 == 0) {
        return {};
    }
    // The leaves of every part go into leaf blocks, as a big insert's do.
    return {.part_bytes = kPartBytes[size / 2 % std::size(kPartBytes)],
            .max_threads = static_cast<unsigned>(2 + size % 3),
            .block_part_bytes = 0};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Script(in, split_for(size)).run();
    return 0;
}
