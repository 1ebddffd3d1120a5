// The entry field's window procedure: creation, the EM_ messages, the window text, focus.
#include "controls/entryfield/entry_field.h"

#include "base/utf8.h"
#include "controls/control_support.h"
#include "pm/pmdlgcode.h"
#include "pm/pmentry.h"

#include <cstring>
#include <memory>

namespace pm::controls {

namespace {

// Receives the field's messages and carries each to the code that handles it. WM_CREATE makes the
// state and stores it in the window; later messages look it up and go through dispatch, and a
// window without state gets the default procedure. Handlers change the model or the view fields of
// that state, then redraw or reveal the cursor where the display depends on it. Notifying the
// owner comes last in a handler, because the owner may destroy the field in answer.
EntryFieldState* state_of(HWND hwnd) {
    return control_state_as<EntryFieldState>(hwnd);
}

MRESULT ef_on_create(HWND hwnd, const ENTRYFDATA* data, const CREATESTRUCT* cs) {
    auto s = std::make_unique<EntryFieldState>();
    s->hwnd = hwnd;
    // Control data too short to hold the limit and the selection is ignored.
    if (data && data->cb < sizeof(ENTRYFDATA))
        data = nullptr;
    if (data)
        s->model.set_limit(data->cchEditLimit);
    // The limit comes before the text, and the text before the selection, which refers to it. The
    // model is filled directly, not through text_changed, so creation sends no EN_CHANGE and
    // EM_QUERYCHANGED starts out FALSE.
    if (cs && cs->pszText)
        s->model.set_text(cs->pszText);
    if (data)
        s->model.select(data->ichMinSel, data->ichMaxSel);
    // Without this, an undo could take back the text the field was created with.
    s->model.clear_history();
    set_control_state(hwnd, std::move(s));
    // FALSE lets the creation of the window go on.
    return MRFROMLONG(FALSE);
}

MRESULT ef_set_window_params(EntryFieldState& s, const WNDPARAMS* wp) {
    if (!wp)
        return MRFROMLONG(FALSE);
    // ES_READONLY is not looked at, so a program can still set the text of a read-only field. The
    // length comes from cchText, not from a closing zero, and a null pszText empties the field.
    if (wp->fsStatus & WPM_TEXT)
        text_changed(s, s.model.set_text(std::string_view(wp->pszText ? wp->pszText : "",
                                                          wp->pszText ? wp->cchText : 0)));
    return MRFROMLONG(TRUE);
}

// WPM_TEXT: cchText is the buffer's size on entry (room for the zero) and the bytes copied on
// return, cut where no character is split. WPM_CCHTEXT: the text's length in bytes.
MRESULT ef_query_window_params(const EntryFieldState& s, WNDPARAMS* wp) {
    if (!wp)
        return MRFROMLONG(FALSE);
    const std::string text = s.model.utf8();
    // When both flags are set, only the text is returned, and cchText then counts the bytes
    // copied.
    if (wp->fsStatus & WPM_TEXT) {
        // A size of 0 has no room even for the zero, and cchText - 1 would wrap round.
        if (!wp->pszText || wp->cchText == 0)
            return MRFROMLONG(FALSE);
        // For "aé", 3 bytes in UTF-8, and a buffer of 3, the limit of 2 falls inside the é, so n
        // is 1: "a" and the zero are stored.
        const std::size_t n = utf8::boundary_at_or_before(text, wp->cchText - 1);
        std::memcpy(wp->pszText, text.data(), n);
        wp->pszText[n] = '\0';
        wp->cchText = static_cast<ULONG>(n);
    } else if (wp->fsStatus & WPM_CCHTEXT) {
        wp->cchText = static_cast<ULONG>(text.size());
    }
    return MRFROMLONG(TRUE);
}

MRESULT ef_on_focus(EntryFieldState& s, MPARAM mp2) {
    s.focused = SHORT1FROMMP(mp2) != FALSE;
    const HAB hab = WinQueryAnchorBlock(s.hwnd);
    s.cursor_on = true;
    if (s.focused)
        WinStartTimer(hab, s.hwnd, kBlinkTimer, kBlinkMillis);
    else
        WinStopTimer(hab, s.hwnd, kBlinkTimer);
    // A field that loses the focus in mid-drag also gives up the pointer, or later moves would go
    // on selecting.
    if (!s.focused && s.dragging) {
        s.dragging = false;
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
    redraw(s);
    notify_owner(s.hwnd, s.focused ? EN_SETFOCUS : EN_KILLFOCUS);
    return nullptr;
}

MRESULT ef_set_sel(EntryFieldState& s, MPARAM mp1) {
    // The casts make both halves unsigned before they widen to indexes, so 0xFFFF arrives as
    // 65535.
    s.model.select(static_cast<USHORT>(SHORT1FROMMP(mp1)), static_cast<USHORT>(SHORT2FROMMP(mp1)));
    reveal_cursor(s);
    return MRFROMLONG(TRUE);
}

MRESULT ef_query_sel(const EntryFieldState& s) {
    // The lower end is always first, so the caller cannot tell at which end the cursor stands.
    return MRFROM2SHORT(static_cast<int>(s.model.sel_min()), static_cast<int>(s.model.sel_max()));
}

MRESULT ef_set_text_limit(EntryFieldState& s, MPARAM mp1) {
    s.model.set_limit(static_cast<USHORT>(SHORT1FROMMP(mp1)));
    return MRFROMLONG(TRUE);
}

MRESULT ef_query_changed(EntryFieldState& s) {
    // Reading the flag clears it: a second query gives FALSE until the text changes again.
    const bool changed = s.changed;
    s.changed = false;
    return MRFROMLONG(changed ? TRUE : FALSE);
}

MRESULT ef_set_first_char(EntryFieldState& s, MPARAM mp1) {
    // Held to the text's length, which painting relies on as the upper bound of its runs. The
    // cursor may be left out of view until the next reveal_cursor scrolls back to it.
    s.first_char = std::min<std::size_t>(static_cast<USHORT>(SHORT1FROMMP(mp1)), s.model.length());
    redraw(s);
    return MRFROMLONG(TRUE);
}

MRESULT ef_set_read_only(EntryFieldState& s, MPARAM mp1) {
    const BOOL old = (WinQueryWindowULong(s.hwnd, QWL_STYLE) & ES_READONLY) ? TRUE : FALSE;
    // The last argument is the mask, so the other style bits stay as they are.
    WinSetWindowBits(s.hwnd, QWL_STYLE, LONGFROMMP(mp1) ? ES_READONLY : 0, ES_READONLY);
    return MRFROMLONG(old);
}

MRESULT ef_set_insert_mode(EntryFieldState& s, MPARAM mp1) {
    const bool was_insert = s.typing == TypingMode::Insert;
    s.typing = LONGFROMMP(mp1) ? TypingMode::Insert : TypingMode::Overwrite;
    redraw(s);
    return MRFROMLONG(was_insert ? TRUE : FALSE);
}

MRESULT ef_on_presparam_changed(EntryFieldState& s, MPARAM mp1, MPARAM mp2) {
    // A new font makes the cached widths wrong, so they go before reveal_cursor measures with
    // them.
    s.advances.clear();
    reveal_cursor(s);
    return WinDefWindowProc(s.hwnd, WM_PRESPARAMCHANGED, mp1, mp2);
}

MRESULT ef_on_timer(EntryFieldState& s, MPARAM mp1) {
    if (ULONGFROMMP(mp1) == kBlinkTimer) {
        s.cursor_on = !s.cursor_on;
        redraw(s);
    }
    return nullptr;
}

MRESULT ef_on_destroy(const EntryFieldState& s) {
    // The timer may still be running if the field is destroyed while it has the focus.
    WinStopTimer(WinQueryAnchorBlock(s.hwnd), s.hwnd, kBlinkTimer);
    return nullptr;
}

MRESULT result_of(bool done) {
    return MRFROMLONG(done ? TRUE : FALSE);
}

MRESULT dispatch(EntryFieldState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: return ef_on_paint(s);
    case WM_CHAR: return ef_on_char(s, mp1, mp2);
    case WM_BUTTON1DOWN: return ef_on_button_down(s, mp1, mp2);
    case WM_BUTTON1DBLCLK: return ef_on_button_dblclk(s, mp1);
    case WM_MOUSEMOVE: return ef_on_mouse_move(s, mp1);
    case WM_BUTTON1UP: return ef_on_button_up(s);
    case WM_SETFOCUS: return ef_on_focus(s, mp2);
    case WM_TIMER: return ef_on_timer(s, mp1);
    case WM_DESTROY: return ef_on_destroy(s);
    // A narrower window can leave the cursor outside the text area, so this scrolls as well as
    // redraws.
    case WM_SIZE: reveal_cursor(s); return nullptr;
    case WM_ENABLE: redraw(s); return nullptr;
    case WM_PRESPARAMCHANGED: return ef_on_presparam_changed(s, mp1, mp2);
    case WM_SETWINDOWPARAMS: return ef_set_window_params(s, static_cast<const WNDPARAMS*>(mp1));
    case WM_QUERYWINDOWPARAMS: return ef_query_window_params(s, static_cast<WNDPARAMS*>(mp1));
    case WM_QUERYDLGCODE: return MRFROMLONG(LONG(DLGC_ENTRYFIELD | DLGC_HASSETSEL));
    case EM_QUERYCHANGED: return ef_query_changed(s);
    case EM_QUERYSEL: return ef_query_sel(s);
    case EM_SETSEL: return ef_set_sel(s, mp1);
    case EM_SETTEXTLIMIT: return ef_set_text_limit(s, mp1);
    // TRUE tells that the edit took place; a read-only field answers FALSE to EM_CUT, EM_PASTE,
    // EM_CLEAR and EM_UNDO.
    case EM_CUT: return result_of(cut_selection(s));
    case EM_COPY: return result_of(copy_selection(s));
    case EM_PASTE: return result_of(paste_clipboard(s));
    case EM_CLEAR: return result_of(apply_edit(s, &LineEdit::delete_selection));
    case EM_UNDO: return result_of(apply_edit(s, &LineEdit::undo));
    case EM_QUERYFIRSTCHAR: return MRFROMSHORT(static_cast<SHORT>(s.first_char));
    case EM_SETFIRSTCHAR: return ef_set_first_char(s, mp1);
    case EM_QUERYREADONLY: return result_of(WinQueryWindowULong(s.hwnd, QWL_STYLE) & ES_READONLY);
    case EM_SETREADONLY: return ef_set_read_only(s, mp1);
    case EM_SETINSERTMODE: return ef_set_insert_mode(s, mp1);
    default: return WinDefWindowProc(s.hwnd, msg, mp1, mp2);
    }
}

} // namespace

MRESULT EXPENTRY entry_field_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Handled before the lookup, because the state does not exist until ef_on_create has stored
    // it.
    if (msg == WM_CREATE)
        return ef_on_create(hwnd, static_cast<const ENTRYFDATA*>(mp1),
                            static_cast<const CREATESTRUCT*>(mp2));
    EntryFieldState* s = state_of(hwnd);
    return s ? dispatch(*s, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace pm::controls
