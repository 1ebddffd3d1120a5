// A plain model of the text store for differential tests.
//
// A u32string, whole-text operations and undo by full copies.
#pragma once

#include "mle/text_units.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::mle::model {

// Decodes raw input as the store promises to: CR LF and a lone CR become LF, and each maximal
// subpart of an ill-formed sequence (the longest prefix of some well-formed sequence, at
// least one byte) becomes U+FFFD. Well-formedness is decided by an independent route: the set
// of prefixes of the UTF-8 encodings of every scalar value.
std::u32string reference_decode(std::string_view raw);
std::string reference_encode(const std::u32string& text, LineEnds ends);

class ReferenceText {
public:
    const std::u32string& text() const { return text_; }
    Ipt length() const { return static_cast<Ipt>(text_.size()); }

    Ipt insert(Ipt at, std::string_view raw, UndoRun run);
    Ipt erase(Ipt at, Ipt count);
    Ipt replace(Ipt from, Ipt to, std::string_view raw);
    std::int64_t change_all(std::string_view pattern, std::string_view with, Ipt from, Ipt to,
                            CaseMode mode);
    void begin_group();
    void end_group();
    // The next typing opens a step of its own; inside a group the group's step stays open.
    void break_run();
    // Undo and redo that have nothing to do change nothing, and so end no run of pieces.
    bool undo();
    bool redo();
    // Forgets every step; a run of pieces goes on.
    void reset_undo();
    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }

    LineIndex line_count() const;
    LineIndex line_of(Ipt ipt) const;
    Ipt line_start(LineIndex line) const;
    Ipt line_length(LineIndex line) const;
    ByteCount export_offset(Ipt ipt) const;
    Ipt ipt_at_export_offset(ByteCount offset) const;
    // What an export into `size` bytes from `from` writes.
    std::string export_to(Ipt from, ByteCount size) const;
    std::optional<Match> search(std::string_view pattern, Ipt from, Ipt to, CaseMode mode) const;

private:
    Ipt clamp(Ipt ipt) const;
    // Opens a new undo step for an edit from `from` unless it joins the open one; says which.
    bool will_change(UndoRun run, Ipt from);
    void typed(UndoRun run, bool joined, Ipt from, Ipt end);
    void splice(Ipt from, Ipt to, const std::u32string& with);
    std::vector<Ipt> matches(const std::u32string& pattern, Ipt from, Ipt to, CaseMode mode) const;

    std::u32string text_;
    // The raw bytes of the pieces inserted one after another ending at run_end_, which started
    // at run_start_: the model decodes them again as one whenever another piece follows.
    std::optional<std::string> run_raw_;
    Ipt run_start_ = 0;
    Ipt run_end_ = 0;
    std::vector<std::u32string> undo_;
    std::vector<std::u32string> redo_;
    int group_depth_ = 0;
    bool group_opened_ = false;
    // What the open typing step changed, [lo, length() - tail]: typing that starts anywhere in
    // it, its ends included, joins the step.
    struct TypingSpan {
        Ipt lo = 0;
        Ipt tail = 0;
    };
    std::optional<TypingSpan> typing_;
};

} // namespace pm::mle::model
