// A line of editable text: its selection, limit, undo and cluster stops.
#include "text/line_edit.h"

#include "base/utf8.h"

#include <algorithm>

namespace pm::inline text {

namespace {

bool is_blank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u3000';
}

// The first line of `utf8` as characters; invalid sequences become U+FFFD.
std::u32string first_line(std::string_view utf8) {
    // Both set_text and insert read through here, so neither puts a line end into text_.
    std::u32string out;
    while (!utf8.empty()) {
        const utf8::Decoded d = utf8::decode(utf8);
        if (d.code_point == U'\r' || d.code_point == U'\n')
            break;
        out.push_back(d.code_point);
        utf8.remove_prefix(d.length);
    }
    return out;
}

} // namespace

std::string LineEdit::utf8(std::size_t from, std::size_t to) const {
    std::string out;
    for (std::size_t i = std::min(from, text_.size()); i < std::min(to, text_.size()); ++i)
        utf8::append(out, text_[i]);
    return out;
}

bool LineEdit::set_text(std::string_view utf8) {
    std::u32string line = first_line(utf8);
    if (line.size() > limit_)
        line.resize(limit_);
    // Must come before text_ is replaced, since it copies the old text and selection for undo.
    remember(false);
    const bool changed = line != text_;
    text_ = std::move(line);
    stops_.reset();
    anchor_ = cursor_ = 0;
    return changed;
}

void LineEdit::select(std::size_t anchor, std::size_t cursor) {
    // Moving the cursor ends the typing run, so what is typed next is undone on its own.
    typing_run_ = false;
    anchor_ = std::min(anchor, text_.size());
    cursor_ = std::min(cursor, text_.size());
}

void LineEdit::move_to(std::size_t position, Extend extend) {
    select(extend == Extend::Yes ? anchor_ : position, position);
}

std::pair<std::size_t, std::size_t> LineEdit::word_around(std::size_t position) const {
    // Looks both ways from `position`: in "ab cd", 2 gives {0, 2}. Between two blanks the range is
    // empty.
    std::size_t from = std::min(position, text_.size());
    std::size_t to = from;
    while (from > 0 && !is_blank(text_[from - 1]))
        --from;
    while (to < text_.size() && !is_blank(text_[to]))
        ++to;
    return {from, to};
}

const std::vector<bool>& LineEdit::stops() const {
    // Every change to text_ must reset stops_, or these marks would describe the old text and be
    // indexed at the wrong length.
    if (!stops_)
        stops_ = find_boundaries(text_).cluster;
    return *stops_;
}

std::size_t LineEdit::next_stop(std::size_t position) const {
    const std::vector<bool>& stop = stops();
    std::size_t i = std::min(position, text_.size());
    // Steps before it tests, so a position already on a stop still moves on. For e, U+0301, x the
    // stop after 0 is 2.
    while (i < text_.size() && !stop[++i])
        ;
    return i;
}

std::size_t LineEdit::previous_stop(std::size_t position) const {
    const std::vector<bool>& stop = stops();
    std::size_t i = std::min(position, text_.size());
    while (i > 0 && !stop[--i])
        ;
    return i;
}

std::size_t LineEdit::word_left(std::size_t position) const {
    std::size_t i = std::min(position, text_.size());
    while (i > 0 && is_blank(text_[i - 1]))
        --i;
    while (i > 0 && !is_blank(text_[i - 1]))
        --i;
    // A blank followed by a combining mark forms one cluster, yet the scan halts between the two;
    // the cursor then goes back to the cluster's start.
    return stops()[i] ? i : previous_stop(i);
}

std::size_t LineEdit::word_right(std::size_t position) const {
    // From 0 in "ab  cd" the first loop reaches 2 and the second 4, the start of "cd".
    std::size_t i = std::min(position, text_.size());
    while (i < text_.size() && !is_blank(text_[i]))
        ++i;
    while (i < text_.size() && is_blank(text_[i]))
        ++i;
    return stops()[i] ? i : next_stop(i);
}

std::size_t LineEdit::room() const {
    // The selection's characters count as free: 30 characters with 5 selected under a limit of 32
    // leave room for 7. Text already over the limit gives 0 instead of wrapping below zero.
    const std::size_t kept = text_.size() - (sel_max() - sel_min());
    return kept >= limit_ ? 0 : limit_ - kept;
}

void LineEdit::remember(bool typing) {
    // While a typing run continues, before_ keeps the state from before its first character, so
    // one undo takes back the whole run.
    if (!(typing && typing_run_))
        before_ = {text_, anchor_, cursor_};
    can_undo_ = true;
    typing_run_ = typing;
}

// Checks no limit and saves no undo state: callers do both first.
bool LineEdit::replace_selection(std::u32string_view with) {
    const std::size_t at = sel_min();
    text_.replace(at, sel_max() - at, with);
    stops_.reset();
    anchor_ = cursor_ = at + with.size();
    return true;
}

bool LineEdit::type(char32_t c, TypingMode mode) {
    // Overwriting leaves the length as it is, so the limit is not asked. With a selection or at
    // the text's end, typing inserts even in this mode.
    if (mode == TypingMode::Overwrite && !has_selection() && cursor_ < text_.size()) {
        remember(true);
        text_[cursor_] = c;
        stops_.reset();
        anchor_ = ++cursor_;
        return true;
    }
    if (room() == 0) {
        overflowed_ = true;
        return false;
    }
    remember(true);
    return replace_selection(std::u32string_view(&c, 1));
}

bool LineEdit::insert(std::string_view utf8) {
    std::u32string line = first_line(utf8);
    // Compared before the cut below, which would hide the excess. With room for 2, inserting 5
    // characters keeps 2 and sets the flag.
    overflowed_ = overflowed_ || line.size() > room();
    line.resize(std::min(line.size(), room()));
    // An empty line over a selection still goes on, and removes the selection.
    if (line.empty() && !has_selection())
        return false;
    remember(false);
    return replace_selection(line);
}

bool LineEdit::erase(std::size_t from, std::size_t to) {
    // An empty range returns before remember, so Backspace at the start or Delete at the end
    // leaves the undo state alone.
    if (from >= to)
        return false;
    remember(false);
    text_.erase(from, to - from);
    stops_.reset();
    anchor_ = cursor_ = from;
    return true;
}

bool LineEdit::delete_selection() {
    return erase(sel_min(), sel_max());
}

bool LineEdit::delete_back() {
    return has_selection() ? delete_selection() : erase(cursor_ > 0 ? cursor_ - 1 : 0, cursor_);
}

bool LineEdit::delete_forward() {
    return has_selection() ? delete_selection() : erase(cursor_, next_stop(cursor_));
}

bool LineEdit::undo() {
    if (!can_undo_)
        return false;
    Snapshot now{text_, anchor_, cursor_};
    text_ = std::move(before_.text);
    stops_.reset();
    anchor_ = before_.anchor;
    cursor_ = before_.cursor;
    // The state just left becomes the next one to return to, so a second undo redoes the change.
    before_ = std::move(now);
    typing_run_ = false;
    return true;
}

} // namespace pm::inline text
