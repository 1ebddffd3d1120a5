// The edit control's text store: its text, its undo history and every text operation.
//
// Insertion points (code points, a line end counting one) inside, CR LF bytes on the way out.
// A plain class: no windows.
#pragma once

#include "mle/text_tree.h"
#include "mle/text_units.h"
#include "mle/undo_history.h"
#include "mle/work_split.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::mle {

// Told of every change to a store's text, after it happened.
class TextObserver {
public:
    virtual void text_changed(const TextChange& change) = 0;

protected:
    ~TextObserver() = default;
};

// How far an export got.
struct ExportResult {
    ByteCount bytes = 0; // bytes written, CR LF line ends
    Ipt positions = 0;   // insertion points they hold

    friend bool operator==(const ExportResult&, const ExportResult&) = default;
};

class TextStore;

// Edits made while one of these lives undo as one step.
class [[nodiscard]] UndoGroup {
public:
    explicit UndoGroup(TextStore& store);
    ~UndoGroup();
    // Ends the group exactly once, so it cannot be copied.
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    TextStore& store_;
};

class TextStore {
public:
    // Work on a big text is split over threads as `split` allows (tests split small texts too).
    explicit TextStore(UndoLimits undo_limits = {}, WorkSplit split = {});

    // Starts the threads that big texts are split over now, instead of at the first one.
    void start_workers() { workers_.start(); }
    // Observers and undo groups refer to one store by address: it is neither copied nor moved.
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    // Positions in the text.
    Ipt length() const { return tree_.length(); }
    // An empty text has one line; a text ending in a line end has an empty last line.
    LineIndex line_count() const { return tree_.totals().lfs + 1; }

    // Inserts raw bytes at `at` (clamped to the text) and returns the position behind them.
    // CR LF, LF and a lone CR become one line end, invalid UTF-8 becomes U+FFFD, NUL stays.
    // Pieces inserted one after another, each at the end of the one before with no other change
    // between, read as one text: a CR LF or a character split between two pieces is joined.
    Ipt insert(Ipt at, std::string_view bytes, UndoRun run = UndoRun::Separate);
    // Removes `count` positions from `at`, both clamped to the text; returns how many went.
    Ipt erase(Ipt at, Ipt count, UndoRun run = UndoRun::Separate);
    // Replaces [from, to) by `bytes` as one step; returns the position behind them.
    Ipt replace(Ipt from, Ipt to, std::string_view bytes, UndoRun run = UndoRun::Separate);

    // Lines: every argument is clamped, lines to [0, line_count() - 1].
    LineIndex line_of(Ipt ipt) const { return tree_.at_ipt(ipt).line; }
    Ipt line_start(LineIndex line) const { return tree_.at_line(line).ipt; }
    // Positions of the line without its line end.
    Ipt line_length(LineIndex line) const;
    // The line's text in UTF-8, without its line end.
    std::string line_text(LineIndex line) const;

    // Offsets in the CR LF form that text is copied out in.
    ByteCount export_offset(Ipt ipt) const;
    // The position at `offset` of the CR LF form, or the one before when `offset` falls inside
    // a character or a CR LF pair.
    Ipt ipt_at_export_offset(ByteCount offset) const;
    // Bytes of [from, to) in the CR LF form (the range clamped).
    ByteCount export_length(Ipt from, Ipt to) const;
    // Copies text from `from` into `buffer` with CR LF line ends: at most `size` bytes and never
    // part of a character or of a CR LF pair. Nothing is written for a null buffer.
    ExportResult export_to(Ipt from, char* buffer, ByteCount size) const;
    // The text of [from, to).
    std::string text(Ipt from, Ipt to, LineEnds ends) const;

    // Calls fn(std::string_view) with the text of [from, to) piece by piece, LF line ends, so a
    // view can look at only what it shows.
    template <class Fn>
    void for_each_chunk(Ipt from, Ipt to, Fn&& fn) const;

    // The first match lying wholly in [from, to), or none: no wrapping, and an empty pattern
    // finds nothing. Line ends in the pattern match line ends in any form.
    std::optional<Match> search(std::string_view pattern, Ipt from, Ipt to, CaseMode mode) const;
    // Replaces every match in [from, to), left to right and not overlapping, in one undo step;
    // returns how many.
    std::int64_t change_all(std::string_view pattern, std::string_view replacement, Ipt from,
                            Ipt to, CaseMode mode);

    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }
    // Each returns what it changed, or none when there was nothing to undo (redo).
    std::optional<TextChange> undo();
    std::optional<TextChange> redo();
    void reset_undo() { history_.reset(); }
    // The next typing starts a new undo step.
    void break_undo_run() { history_.break_run(); }
    UndoGroup undo_group() { return UndoGroup(*this); }
    const UndoHistory& history() const { return history_; }

    // Observers are not owned and must be removed before they go.
    void add_observer(TextObserver& observer);
    void remove_observer(TextObserver& observer);

    const TextTree& tree() const { return tree_; }

private:
    friend class UndoGroup;

    // A piece's end whose meaning the next piece can change: where it is, and its raw bytes.
    struct OpenEnd {
        Ipt end = 0;
        std::string raw;
    };

    Ipt edit(Ipt from, Ipt to, std::string_view bytes, UndoRun run);
    struct Put {
        Location where; // the place the text went
        scan::Totals added;
    };
    // Decodes `bytes` (which may be empty) into the text at `at`, keeping an open end for the
    // next piece.
    Put put_text(Ipt at, std::string_view bytes);
    // [from, to) cut at character boundaries into as many parts as the split gives its bytes:
    // the first and last entries are the range's ends.
    std::vector<Location> split_range(Ipt from, Ipt to) const;
    enum class Direction { Back, Forward };
    std::optional<TextChange> step_history(Direction direction);
    void notify(const TextChange& change);

    TextTree tree_;
    UndoHistory history_;
    // Split work changes nothing but its own state, so queries that split use it too.
    mutable Workers workers_;
    std::optional<OpenEnd> open_end_;
    std::vector<TextObserver*> observers_;
};

template <class Fn>
void TextStore::for_each_chunk(Ipt from, Ipt to, Fn&& fn) const {
    mle::for_each_chunk(tree_, tree_.at_ipt(from).byte, tree_.at_ipt(to).byte, fn);
}

} // namespace pm::mle
