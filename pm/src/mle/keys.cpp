// WM_CHAR: motions, deletions, undo and typing.
#include "mle/keys.h"

#include "base/utf8.h"
#include "core/char_message.h"
#include "mle/edit.h"
#include "mle/motion.h"
#include "mle/view.h"

namespace pm::mle {

namespace {

// Turns WM_CHAR into motions and edits. on_char() tries a message as a virtual key, then as a
// character, and passes what neither takes to WinDefWindowProc. Motions end in move_to(), while
// text changes go through delete_key(), type_text() and history(), which do nothing when read_only
// is set and otherwise close with finish_edit(). A surrogate pair comes as two messages, its first
// half waiting in s.high_surrogate.
enum class Extend { No, Yes };

// Breaking the undo run makes typing before and after a motion undo separately. Without Extend the
// anchor goes to the new place too, which drops the selection.
void move_to(MleState& s, Ipt to, Extend extend) {
    s.store.break_undo_run();
    set_selection(s, extend == Extend::Yes ? s.sel.anchor : to, to);
}

// Up and down keep the column they started from.
void move_rows(MleState& s, std::int64_t rows, Extend extend) {
    const Ipt to = row_step(s, rows);
    // Taken after row_step() and put back after move_to(), because set_selection() resets goal_x
    // to -1 whenever the cursor moves.
    const Pixels goal = s.goal_x;
    move_to(s, to, extend);
    s.goal_x = goal;
}

// View and cursor are moved by the same count, so the cursor tends to keep its height in the
// window; with 20 visible rows, Page Up gives -20.
void page(MleState& s, std::int64_t direction, Extend extend) {
    const std::int64_t rows = visible_rows(s) * direction;
    scroll_by_rows(s, rows);
    move_rows(s, rows, extend);
}

// Delete and Backspace remove the selection, else the cluster after the cursor (Delete) or the
// last code point before it (Backspace, which so takes a cluster apart mark by mark).
void delete_key(MleState& s, Ipt other_end) {
    if (s.read_only)
        return;
    // Single deletions join the typing undo run; removing a selection is a step of its own.
    // Backspace at 0 passes -1, which delete_range() clamps to 0, so nothing is deleted.
    if (s.sel.empty())
        delete_range(s, s.sel.cursor, other_end, UndoRun::Typing);
    else
        delete_range(s, s.sel.lo(), s.sel.hi());
    finish_edit(s);
}

void type_text(MleState& s, std::string_view bytes) {
    if (s.read_only)
        return;
    const Ipt line_end = s.store.line_start(s.store.line_of(s.sel.cursor)) +
                         s.store.line_length(s.store.line_of(s.sel.cursor));
    // Overwrite replaces the cluster at the cursor, never the line end.
    const bool overwrite = s.typing == TypingMode::Overwrite && s.sel.empty() && bytes != "\n" &&
                           s.sel.cursor < line_end;
    if (overwrite)
        replace_range(s, s.sel.cursor, s.layout.next_stop(s.sel.cursor), bytes, UndoRun::Typing);
    else
        replace_selection(s, bytes, UndoRun::Typing);
    finish_edit(s);
}

void history(MleState& s, HistoryStep step) {
    if (s.read_only)
        return;
    step_history(s, step);
    finish_edit(s);
}

// The keys that leave the text to the owner's accelerators.
bool belongs_to_owner(const CharMessage& k) {
    // The usual clipboard keys: Shift+Insert pastes, Ctrl+Insert copies and Shift+Delete cuts.
    if (k.vk == VK_INSERT)
        return k.shift() || k.ctrl();
    if (k.vk == VK_DELETE)
        return k.shift();
    return false;
}

bool virtual_key(MleState& s, const CharMessage& k) {
    const Extend extend = k.shift() ? Extend::Yes : Extend::No;
    const Ipt cursor = s.sel.cursor;
    switch (k.vk) {
    case VK_LEFT:
        move_to(s, k.ctrl() ? word_left(s, cursor) : s.layout.previous_stop(cursor), extend);
        return true;
    case VK_RIGHT:
        move_to(s, k.ctrl() ? word_right(s, cursor) : s.layout.next_stop(cursor), extend);
        return true;
    case VK_UP: move_rows(s, -1, extend); return true;
    case VK_DOWN: move_rows(s, 1, extend); return true;
    case VK_HOME: move_to(s, k.ctrl() ? 0 : row_home(s), extend); return true;
    case VK_END: move_to(s, k.ctrl() ? s.store.length() : row_end(s), extend); return true;
    case VK_PAGEUP: page(s, -1, extend); return true;
    case VK_PAGEDOWN: page(s, 1, extend); return true;
    case VK_DELETE: delete_key(s, s.layout.next_stop(cursor)); return true;
    case VK_BACKSPACE:
        if (k.alt())
            history(s, HistoryStep::Undo);
        else
            delete_key(s, cursor - 1);
        return true;
    case VK_INSERT:
        s.typing = s.typing == TypingMode::Insert ? TypingMode::Overwrite : TypingMode::Insert;
        invalidate_cursor(s);
        return true;
    case VK_NEWLINE:
    case VK_ENTER: type_text(s, "\n"); return true;
    case VK_TAB:
        if ((s.style & MLS_IGNORETAB) || k.ctrl() || k.alt())
            return false;
        type_text(s, "\t");
        return true;
    default: return false;
    }
}

// Ctrl+Z undoes and Ctrl+Y redoes, as letters with Ctrl or as the control codes that a host
// may deliver for them; every other control character is the owner's.
bool control_character(MleState& s, const CharMessage& k) {
    // Both forms come out as a lower-case letter: 0x1A + 0x60 and 'Z' | 0x20 are each 0x7A, 'z'.
    const auto letter = static_cast<USHORT>(k.ch < 0x20 ? k.ch + 0x60 : (k.ch | 0x20));
    if (letter == 'z')
        history(s, HistoryStep::Undo);
    else if (letter == 'y')
        history(s, HistoryStep::Redo);
    else
        return false;
    return true;
}

bool character(MleState& s, const CharMessage& k) {
    if (k.alt() || k.ch == 0x7F)
        return false;
    if (k.ctrl() || k.ch < 0x20)
        return control_character(s, k);
    if (const std::optional<char32_t> c = s.surrogates.join(k.ch)) {
        std::string bytes;
        utf8::append(bytes, *c);
        type_text(s, bytes);
    }
    return true;
}

} // namespace

MRESULT on_char(MleState& s, MPARAM mp1, MPARAM mp2) {
    const CharMessage k = CharMessage::from(mp1, mp2);
    // A message may carry both flags; once virtual_key() takes it, character() is not called, so
    // Enter or Tab is not handled twice.
    const bool handled =
        !(k.fs & KC_KEYUP) && !belongs_to_owner(k) &&
        (((k.fs & KC_VIRTUALKEY) && virtual_key(s, k)) || ((k.fs & KC_CHAR) && character(s, k)));
    if (handled)
        return MRFROMLONG(TRUE);
    return WinDefWindowProc(s.hwnd, WM_CHAR, mp1, mp2);
}

} // namespace pm::mle
