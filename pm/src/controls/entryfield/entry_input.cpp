// The entry field's keys and pointer: CUA motions and selection, deleting, typing, undo, the
// clipboard keys; clicks, drags and double clicks. Keys it does not use (Enter, Tab, Esc, Up,
// Down...) go on to the owner.
#include "controls/entryfield/entry_field.h"

#include "controls/control_support.h"
#include "core/char_message.h"
#include "pm/pmentry.h"
#include "text/ascii.h"
#include "windraw/spaces.h"

namespace pm::controls {

namespace {

// Turns key and pointer messages into edits, cursor moves and selections of the model. Keys go
// through ef_on_char to virtual_key or character, and what neither uses is passed to
// WinDefWindowProc. Pointer positions are turned into character indexes by measuring the text, and
// the dragging flag links press, moves and release. Motions end in reveal_cursor and edits in
// text_changed, which scroll and redraw.
bool editable(const EntryFieldState& s) {
    return !(WinQueryWindowULong(s.hwnd, QWL_STYLE) & ES_READONLY);
}

void move(EntryFieldState& s, std::size_t to, const CharMessage& k) {
    s.model.move_to(to, k.shift() ? Extend::Yes : Extend::No);
    reveal_cursor(s);
}

void toggle_typing_mode(EntryFieldState& s) {
    s.typing = s.typing == TypingMode::Insert ? TypingMode::Overwrite : TypingMode::Insert;
    redraw(s);
}

// True means that the key is used up, even when it changed nothing: Backspace in a read-only field
// is refused by apply_edit but does not go on to the owner.
bool virtual_key(EntryFieldState& s, const CharMessage& k) {
    const std::size_t cursor = s.model.cursor();
    switch (k.vk) {
    case VK_LEFT:
        move(s, k.ctrl() ? s.model.word_left(cursor) : s.model.previous_stop(cursor), k);
        return true;
    case VK_RIGHT:
        move(s, k.ctrl() ? s.model.word_right(cursor) : s.model.next_stop(cursor), k);
        return true;
    case VK_HOME: move(s, 0, k); return true;
    case VK_END: move(s, s.model.length(), k); return true;
    case VK_BACKSPACE:
        apply_edit(s, k.alt() ? &LineEdit::undo : &LineEdit::delete_back);
        return true;
    case VK_DELETE:
        if (k.shift())
            cut_selection(s);
        else
            apply_edit(s, &LineEdit::delete_forward);
        return true;
    case VK_INSERT:
        if (k.ctrl())
            copy_selection(s);
        else if (k.shift())
            paste_clipboard(s);
        else
            toggle_typing_mode(s);
        return true;
    default: return false;
    }
}

void type(EntryFieldState& s, char32_t c) {
    // text_changed is called even when the model refuses the character, since it also reports an
    // overflow.
    if (editable(s))
        text_changed(s, s.model.type(c, s.typing));
}

// A character: typed, or with Ctrl the undo key (Ctrl+Z, as a letter or as its control code).
bool character(EntryFieldState& s, const CharMessage& k) {
    if (k.alt())
        return false;
    // Control characters are never typed as text. Ctrl+Z can come as 'z', 'Z' or 0x1A; Ctrl+A as
    // 0x01 is left to the default procedure.
    if (k.ctrl() || k.ch < 0x20 || k.ch == 0x7F) {
        if (lower_ascii(k.ch) != 'z' && k.ch != 0x1A)
            return false;
        apply_edit(s, &LineEdit::undo);
        return true;
    }
    // The first half of a surrogate pair gives no character yet but still counts as handled:
    // U+1F600 comes as 0xD83D, then 0xDE00, and is typed once, on the second.
    if (const std::optional<char32_t> c = s.surrogates.join(k.ch))
        type(s, *c);
    return true;
}

// Moves the view one character when a drag goes past the text area's ends.
void drag_scroll(EntryFieldState& s, LONG x) {
    const RECTL area = text_area(s);
    // first_char is unsigned, so the test against 0 keeps it from wrapping round.
    if (x < area.xLeft && s.first_char > 0)
        --s.first_char;
    else if (x >= area.xRight && s.first_char < s.model.length())
        ++s.first_char;
}

std::size_t index_at_pointer(EntryFieldState& s, MPARAM mp1) {
    const WindowSpace space(s.hwnd);
    const HPS hps = space.hps();
    const std::size_t i = index_at(s, hps, SHORT1FROMMP(mp1));
    return i;
}

} // namespace

MRESULT ef_on_char(EntryFieldState& s, MPARAM mp1, MPARAM mp2) {
    const CharMessage k = CharMessage::from(mp1, mp2);
    // Taken before the key is handled, because an edit tells the owner, who may destroy the field
    // and s with it.
    const HWND hwnd = s.hwnd;
    // A key release is never handled here. A message with both flags is tried as a virtual key
    // first, and as a character only if that did not use it.
    const bool handled = !(k.fs & KC_KEYUP) && (((k.fs & KC_VIRTUALKEY) && virtual_key(s, k)) ||
                                                ((k.fs & KC_CHAR) && character(s, k)));
    return handled ? MRFROMLONG(TRUE) : WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

MRESULT ef_on_button_down(EntryFieldState& s, MPARAM mp1, MPARAM mp2) {
    const HWND hwnd = s.hwnd;
    if (!focus_and_capture(hwnd))
        return MRFROMLONG(TRUE);
    // Taking the focus runs ef_on_focus, which notifies the owner, so the state is looked up again
    // rather than trusting s.
    EntryFieldState* now = control_state_as<EntryFieldState>(hwnd);
    now->dragging = true;
    const bool shift = (SHORT2FROMMP(mp2) & KC_SHIFT) != 0;
    now->model.move_to(index_at_pointer(*now, mp1), shift ? Extend::Yes : Extend::No);
    reveal_cursor(*now);
    return MRFROMLONG(TRUE);
}

MRESULT ef_on_button_dblclk(EntryFieldState& s, MPARAM mp1) {
    const auto [from, to] = s.model.word_around(index_at_pointer(s, mp1));
    s.model.select(from, to);
    reveal_cursor(s);
    return MRFROMLONG(TRUE);
}

MRESULT ef_on_mouse_move(EntryFieldState& s, MPARAM mp1) {
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
    if (s.dragging) {
        // The view scrolls before the pointer is measured, because index_at counts from
        // first_char.
        drag_scroll(s, SHORT1FROMMP(mp1));
        s.model.move_to(index_at_pointer(s, mp1), Extend::Yes);
        reveal_cursor(s);
    }
    return MRFROMLONG(TRUE);
}

MRESULT ef_on_button_up(EntryFieldState& s) {
    // The capture is given up only if a drag was still on; ef_on_focus may have ended it already.
    if (s.dragging) {
        s.dragging = false;
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
    return MRFROMLONG(TRUE);
}

} // namespace pm::controls
