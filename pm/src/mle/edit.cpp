// The editing operations behind keys, mouse and messages.
#include "mle/edit.h"

#include "base/utf8.h"
#include "mle/utf8_scan.h"
#include "mle/view.h"

#include <algorithm>

namespace pm::mle {

namespace {

Ipt clamp_ipt(const MleState& s, Ipt ipt) {
    return std::clamp<Ipt>(ipt, 0, s.store.length());
}

// The characters `bytes` will take in the store: line ends of any form count one, as does each
// invalid part.
Ipt positions_of(std::string_view bytes) {
    return scan::count(utf8::normalize(bytes, utf8::LineEnd::Lf)).cps;
}

// Whether replacing `removed` characters with `bytes` stays within the limit; tells the owner
// when it does not.
bool within_limit(MleState& s, Ipt removed, std::string_view bytes) {
    if (s.text_limit < 0)
        return true;
    const Ipt over = s.store.length() - removed + positions_of(bytes) - s.text_limit;
    if (over <= 0)
        return true;
    MLEOVERFLOW overflow{MLFEFR_TEXT, static_cast<LONG>(std::min<Ipt>(over, 0x7FFFFFFF)), 0, 0};
    notify_owner(s, MLN_OVERFLOW, &overflow);
    return false;
}

} // namespace

MRESULT notify_owner(MleState& s, USHORT code, MPARAM mp2) {
    const HWND owner = WinQueryWindow(s.hwnd, QW_OWNER);
    if (!owner)
        return nullptr;
    const auto id = WinQueryWindowUShort(s.hwnd, QWS_ID);
    return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), mp2);
}

void set_selection(MleState& s, Ipt anchor, Ipt cursor, Reveal reveal) {
    invalidate_cursor(s);
    const Selection old = s.sel;
    s.sel = {clamp_ipt(s, anchor), clamp_ipt(s, cursor)};
    if (old.cursor != s.sel.cursor)
        s.goal_x = -1;
    if (old.lo() != s.sel.lo() || old.hi() != s.sel.hi()) {
        invalidate_range(s, old.lo(), old.hi());
        invalidate_range(s, s.sel.lo(), s.sel.hi());
    }
    s.cursor_on = true;
    if (reveal == Reveal::Yes)
        scroll_to_cursor(s);
    invalidate_cursor(s);
    sync_scroll_bars(s);
}

Ipt replace_range(MleState& s, Ipt from, Ipt to, std::string_view bytes, UndoRun run) {
    const Ipt lo = clamp_ipt(s, std::min(from, to));
    const Ipt hi = clamp_ipt(s, std::max(from, to));
    if (!within_limit(s, hi - lo, bytes))
        return 0;
    if (lo == hi && bytes.empty())
        return 0;
    invalidate_cursor(s);
    const Ipt length_before = s.store.length();
    // An insert (rather than a replace of nothing) lets pieces sent one after another join,
    // when one ends inside a CR LF pair or a character.
    const Ipt end = lo == hi ? s.store.insert(lo, bytes, run) : s.store.replace(lo, hi, bytes, run);
    s.sel = {end, end};
    s.goal_x = -1;
    return s.store.length() - length_before + (hi - lo);
}

Ipt replace_selection(MleState& s, std::string_view bytes, UndoRun run) {
    return replace_range(s, s.sel.lo(), s.sel.hi(), bytes, run);
}

Ipt delete_range(MleState& s, Ipt from, Ipt to, UndoRun run) {
    const Ipt lo = clamp_ipt(s, std::min(from, to));
    const Ipt hi = clamp_ipt(s, std::max(from, to));
    if (lo == hi)
        return 0;
    invalidate_cursor(s);
    const Ipt gone = s.store.erase(lo, hi - lo, run);
    s.sel = {lo, lo};
    s.goal_x = -1;
    return gone;
}

void set_text(MleState& s, std::string_view bytes) {
    s.store.replace(0, s.store.length(), bytes);
    s.store.reset_undo();
    s.sel = {0, 0};
    s.top = {0, 0};
    s.x_offset = 0;
    s.goal_x = -1;
    invalidate_text(s);
}

bool step_history(MleState& s, HistoryStep step) {
    invalidate_cursor(s);
    const auto change = step == HistoryStep::Undo ? s.store.undo() : s.store.redo();
    if (!change)
        return false;
    const Ipt end = change->start + change->inserted;
    s.sel = {change->start, end};
    s.goal_x = -1;
    return true;
}

void finish_edit(MleState& s, Reveal reveal) {
    clamp_top(s);
    if (reveal == Reveal::Yes && s.refresh_off == 0)
        scroll_to_cursor(s);
    s.cursor_on = true;
    invalidate_cursor(s);
    sync_scroll_bars(s);
    if (s.text_was_changed) {
        s.text_was_changed = false;
        notify_owner(s, MLN_CHANGE, MPFROMHWND(s.hwnd));
    }
}

} // namespace pm::mle
