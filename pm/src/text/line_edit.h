// A single line of editable text with its selection, limit and undo: the model of the entry
// field and of every other one-line text field, a plain class tested without windows.
#pragma once

#include "text/boundaries.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm::inline text {

enum class Extend { No, Yes };
enum class TypingMode { Insert, Overwrite };

// One line of text counted in characters (code points). Every edit keeps the length within
// the limit, except that a text already longer (the limit lowered under it) may only shrink.
// The cursor moves, and Delete takes, whole grapheme clusters, as in the edit control;
// Backspace takes one code point, so that a cluster can be taken apart mark by mark.
class LineEdit {
public:
    static constexpr std::size_t kDefaultLimit = 32;

    const std::u32string& text() const { return text_; }
    std::size_t length() const { return text_.size(); }
    std::string utf8() const { return utf8(0, text_.size()); }
    std::string utf8(std::size_t from, std::size_t to) const;

    std::size_t anchor() const { return anchor_; }
    std::size_t cursor() const { return cursor_; }
    std::size_t sel_min() const { return std::min(anchor_, cursor_); }
    std::size_t sel_max() const { return std::max(anchor_, cursor_); }
    bool has_selection() const { return anchor_ != cursor_; }

    std::size_t limit() const { return limit_; }
    void set_limit(std::size_t limit) { limit_ = limit; }

    // Replaces the whole text (invalid UTF-8 repaired, cut at the first line end and at the
    // limit) with the cursor at its start; the change can be undone. True when the text changed.
    bool set_text(std::string_view utf8);
    // Both ends clamped to the text.
    void select(std::size_t anchor, std::size_t cursor);
    // Moves the cursor; Extend::Yes keeps the anchor, so the selection grows or shrinks.
    void move_to(std::size_t position, Extend extend);
    // The cluster boundary after `position` (the text's end at most) and the one before it (0
    // at least): where the cursor goes one step right or left.
    std::size_t next_stop(std::size_t position) const;
    std::size_t previous_stop(std::size_t position) const;
    // The word (a run of characters that are not blanks) at `position`: its start and end.
    std::pair<std::size_t, std::size_t> word_around(std::size_t position) const;
    // Word boundaries: the start of the word before `position`, the start of the next word;
    // never inside a cluster.
    std::size_t word_left(std::size_t position) const;
    std::size_t word_right(std::size_t position) const;

    // Typing: replaces the selection, or in overwrite mode the character at the cursor.
    // Consecutive typing is one change for undo. False when nothing fitted.
    bool type(char32_t c, TypingMode mode);
    // Replaces the selection with as much of `utf8`'s first line as the limit lets in.
    // True when the text changed; take_overflow() tells whether some was left out.
    bool insert(std::string_view utf8);
    // Whether typing or an insertion was cut short by the limit since the last call.
    bool take_overflow() { return std::exchange(overflowed_, false); }
    // Backspace and Delete: the selection, else the code point before the cursor / the cluster
    // after it.
    bool delete_back();
    bool delete_forward();
    bool delete_selection();
    // Swaps the text and selection with those before the last change; true when there was one.
    bool undo();
    // Forgets the change that undo would take back (the text a field was made with).
    void clear_history() {
        can_undo_ = false;
        typing_run_ = false;
    }

private:
    struct Snapshot {
        std::u32string text;
        std::size_t anchor = 0;
        std::size_t cursor = 0;
    };
    // How many characters an insertion over the selection may add.
    std::size_t room() const;
    // Keeps what undo returns to, unless a typing run is going on and `typing` continues it.
    void remember(bool typing);
    bool replace_selection(std::u32string_view with);
    // Removes [from, to) with the cursor left at `from`; false when the range is empty.
    bool erase(std::size_t from, std::size_t to);
    // The text's cluster boundaries, found when first asked after a change.
    const std::vector<bool>& stops() const;

    std::u32string text_;
    std::size_t anchor_ = 0;
    std::size_t cursor_ = 0;
    std::size_t limit_ = kDefaultLimit;
    Snapshot before_;         // what undo goes back to
    bool can_undo_ = false;   // before_ holds a change
    bool typing_run_ = false; // the last change was typing, and nothing came between
    bool overflowed_ = false; // an insertion was cut short by the limit, not yet taken
    // The cluster boundaries of text_, per offset 0..length; none until asked after a change.
    mutable std::optional<std::vector<bool>> stops_;
};

} // namespace pm::inline text
