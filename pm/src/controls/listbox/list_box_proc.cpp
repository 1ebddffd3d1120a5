// The list box's window procedure: creation with its scroll bar, and the LM_ messages.
#include "controls/listbox/list_box.h"

#include "base/utf8.h"
#include "controls/control_support.h"
#include "pm/pmdlgcode.h"
#include "pm/pmlistbox.h"
#include "pm/pmscroll.h"

#include <cstring>
#include <memory>

namespace pm::controls {

namespace {

ListBoxState* state_of(HWND hwnd) {
    return control_state_as<ListBoxState>(hwnd);
}

// An item index in mp1's low half; nullopt when it names no item.
std::optional<std::size_t> index_of(const ListBoxState& s, MPARAM mp1) {
    // Read as signed, so that negative codes such as LIT_NONE are turned away here rather than
    // becoming huge indexes.
    const SHORT i = SHORT1FROMMP(mp1);
    if (i < 0 || std::size_t(i) >= s.model.count())
        return std::nullopt;
    return std::size_t(i);
}

MRESULT lb_on_create(HWND hwnd) {
    auto owned = std::make_unique<ListBoxState>();
    ListBoxState& s = *owned;
    s.hwnd = hwnd;
    // The state is stored before the scroll bar is created, so messages that the creation brings
    // to this window already find it. Moving the pointer leaves the object in place, so s stays
    // valid.
    set_control_state(hwnd, std::move(owned));
    // lb_on_paint fills the whole window; clipping the children keeps it from painting over the
    // scroll bar.
    WinSetWindowBits(hwnd, QWL_STYLE, WS_CLIPCHILDREN, WS_CLIPCHILDREN);
    // Created with no size; lb_on_size places it when WM_SIZE comes.
    s.scroll_bar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, hwnd,
                                   HWND_TOP, kListScrollId, nullptr, nullptr);
    // TRUE from WM_CREATE makes the creation of the list box fail.
    if (!s.scroll_bar)
        return MRFROMLONG(TRUE);
    measure_rows(s);
    return MRFROMLONG(FALSE);
}

MRESULT lb_insert_item(ListBoxState& s, MPARAM mp1, MPARAM mp2) {
    const auto* text = static_cast<const char*>(PVOIDFROMMP(mp2));
    const SHORT where = SHORT1FROMMP(mp1);
    // The special positions are negative and LIT_SORTDESCENDING is the lowest of them, so anything
    // below it is no position at all.
    if (!text || where < LIT_SORTDESCENDING)
        return MRFROMSHORT(LIT_ERROR);
    // Items are kept as repaired UTF-8, which lets lb_query_item_text cut them between characters.
    std::string item = utf8::repair(text);
    std::optional<std::size_t> at;
    if (where == LIT_SORTASCENDING)
        at = s.model.insert_sorted(std::move(item), Order::Ascending);
    else if (where == LIT_SORTDESCENDING)
        at = s.model.insert_sorted(std::move(item), Order::Descending);
    else
        at = s.model.insert_at(where == LIT_END ? s.model.count() : std::size_t(where),
                               std::move(item));
    // The model gives no index when it does not take the item; the scroll bar then stays as it is.
    if (!at)
        return MRFROMSHORT(LIT_ERROR);
    update_scroll_bar(s);
    // The caller learns where the item landed, which it cannot know beforehand for a sorted
    // insert.
    return MRFROMSHORT(static_cast<SHORT>(*at));
}

MRESULT lb_delete_item(ListBoxState& s, MPARAM mp1) {
    const auto i = index_of(s, mp1);
    if (!i)
        return MRFROMSHORT(LIT_ERROR);
    s.model.remove(*i);
    // With an item fewer the last page starts earlier, so this may also lower s.top. The answer is
    // the number of items left.
    update_scroll_bar(s);
    return MRFROMSHORT(static_cast<SHORT>(s.model.count()));
}

// Tells the owner nothing itself; neither LN_SELECT nor LN_SCROLL is sent from here.
MRESULT lb_delete_all(ListBoxState& s) {
    s.model.clear();
    s.top = 0;
    update_scroll_bar(s);
    return MRFROMLONG(TRUE);
}

MRESULT lb_select_item(ListBoxState& s, MPARAM mp1, MPARAM mp2) {
    const bool select = LONGFROMMP(mp2) != 0;
    const auto i = index_of(s, mp1);
    // A bad index is refused, with one exception: LIT_NONE with a zero mp2 passes and clears
    // whatever is selected.
    if (!i && !(SHORT1FROMMP(mp1) == LIT_NONE && !select))
        return MRFROMLONG(FALSE);
    // Both ways go through select_item, so the owner gets LN_SELECT when the selection changes and
    // may destroy the list box. Hence s is not used afterwards.
    if (select)
        select_item(s, i);
    else if (!i || s.model.selected() == i)
        select_item(s, std::nullopt);
    return MRFROMLONG(TRUE);
}

MRESULT lb_query_selection(const ListBoxState& s, MPARAM mp1) {
    const auto selected = s.model.selected();
    const SHORT after = SHORT1FROMMP(mp1);
    // Lets a caller walk the selection by passing the last answer back. With item 4 selected,
    // LIT_FIRST or 2 gives 4, and 4 gives LIT_NONE, which ends the walk.
    if (!selected || (after != LIT_FIRST && SHORT(*selected) <= after))
        return MRFROMSHORT(LIT_NONE);
    return MRFROMSHORT(static_cast<SHORT>(*selected));
}

MRESULT lb_set_item_text(ListBoxState& s, MPARAM mp1, MPARAM mp2) {
    const auto i = index_of(s, mp1);
    const auto* text = static_cast<const char*>(PVOIDFROMMP(mp2));
    if (!i || !text)
        return MRFROMLONG(FALSE);
    s.model.set_text(*i, utf8::repair(text));
    // The number of items is unchanged, so a repaint is enough and the scroll bar needs no update.
    WinInvalidateRect(s.hwnd, nullptr, FALSE);
    return MRFROMLONG(TRUE);
}

// The length is in bytes of UTF-8, not characters, and leaves out the terminating zero.
MRESULT lb_query_item_text_length(const ListBoxState& s, MPARAM mp1) {
    const auto i = index_of(s, mp1);
    return i ? MRFROMSHORT(static_cast<SHORT>(s.model.text(*i).size())) : MRFROMSHORT(LIT_ERROR);
}

MRESULT lb_query_item_text(const ListBoxState& s, MPARAM mp1, MPARAM mp2) {
    const auto i = index_of(s, mp1);
    // The buffer size is taken as unsigned, so sizes above 32767 do not turn negative.
    const auto size = static_cast<USHORT>(SHORT2FROMMP(mp1));
    auto* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
    if (!i || !buffer || size == 0)
        return MRFROMSHORT(0);
    const std::string& text = s.model.text(*i);
    // One byte is kept for the terminating zero, and the cut moves back to a character boundary.
    // For "naïve" and a size of 4, three bytes would split the two-byte ï, so "na" is copied and 2
    // returned.
    const std::size_t n = utf8::boundary_at_or_before(text, std::size_t(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return MRFROMSHORT(static_cast<SHORT>(n));
}

MRESULT lb_set_item_handle(ListBoxState& s, MPARAM mp1, MPARAM mp2) {
    const auto i = index_of(s, mp1);
    if (!i)
        return MRFROMLONG(FALSE);
    s.model.set_handle(*i, ULONGFROMMP(mp2));
    return MRFROMLONG(TRUE);
}

// Zero is the answer for a bad index as well as for an item whose handle is zero.
MRESULT lb_query_item_handle(const ListBoxState& s, MPARAM mp1) {
    const auto i = index_of(s, mp1);
    return MRFROMLONG(i ? LONG(s.model.handle(*i)) : 0);
}

MRESULT lb_search_string(const ListBoxState& s, MPARAM mp1, MPARAM mp2) {
    const auto* text = static_cast<const char*>(PVOIDFROMMP(mp2));
    if (!text)
        return MRFROMSHORT(LIT_ERROR);
    const auto flags = static_cast<USHORT>(SHORT1FROMMP(mp1));
    const SHORT start = SHORT2FROMMP(mp1);
    // Substring wins when both flags are set; with neither, the whole text must match.
    const Match match = (flags & LSS_SUBSTRING) ? Match::Substring
                        : (flags & LSS_PREFIX)  ? Match::Prefix
                                                : Match::Exact;
    const Case c = (flags & LSS_CASESENSITIVE) ? Case::Sensitive : Case::Blind;
    // A negative start, such as LIT_FIRST, means no item to start after, so the first item is
    // searched too.
    const std::optional<std::size_t> after =
        start >= 0 ? std::optional<std::size_t>(std::size_t(start)) : std::nullopt;
    const auto found = s.model.search(text, match, c, after);
    return MRFROMSHORT(found ? static_cast<SHORT>(*found) : LIT_NONE);
}

MRESULT lb_set_top_index(ListBoxState& s, MPARAM mp1) {
    // A negative index becomes 0, and scroll_to lowers one that is too high: with ten items and
    // four rows, 8 gives a top of 6.
    scroll_to(s, std::size_t(std::max<SHORT>(0, SHORT1FROMMP(mp1))));
    return MRFROMLONG(TRUE);
}

MRESULT lb_on_focus(ListBoxState& s, MPARAM mp2) {
    s.focused = SHORT1FROMMP(mp2) != FALSE;
    // Type-ahead begins afresh, so characters typed before the focus changed do not join later
    // ones.
    s.typed.clear();
    WinInvalidateRect(s.hwnd, nullptr, FALSE);
    notify_owner(s.hwnd, s.focused ? LN_SETFOCUS : LN_KILLFOCUS);
    return nullptr;
}

MRESULT lb_on_size(ListBoxState& s) {
    // The new height changes how many rows fit, so the range, the thumb and perhaps s.top need
    // setting as well as the place.
    place_scroll_bar(s);
    update_scroll_bar(s);
    return nullptr;
}

MRESULT lb_on_presparam_changed(ListBoxState& s, MPARAM mp1, MPARAM mp2) {
    // Measured first: the scroll bar's range comes from visible_rows, which divides by the row
    // height.
    measure_rows(s);
    update_scroll_bar(s);
    return WinDefWindowProc(s.hwnd, WM_PRESPARAMCHANGED, mp1, mp2);
}

// Handlers that notify the owner may return with the list box destroyed, so s must not be used
// after a handler call here.
MRESULT dispatch(ListBoxState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: return lb_on_paint(s);
    case WM_SIZE: return lb_on_size(s);
    case WM_CHAR: return lb_on_char(s, mp1, mp2);
    case WM_BUTTON1DOWN: return lb_on_button_down(s, mp1);
    case WM_BUTTON1DBLCLK: return lb_on_button_dblclk(s, mp1);
    case WM_MOUSEMOVE: return lb_on_mouse_move(s, mp1, mp2);
    case WM_BUTTON1UP: return lb_on_button_up(s);
    case WM_MOUSEWHEEL: return lb_on_wheel(s, mp2);
    case WM_VSCROLL: return lb_on_vscroll(s, mp2);
    case WM_SETFOCUS: return lb_on_focus(s, mp2);
    case WM_ENABLE: WinInvalidateRect(s.hwnd, nullptr, FALSE); return nullptr;
    case WM_PRESPARAMCHANGED: return lb_on_presparam_changed(s, mp1, mp2);
    case WM_QUERYDLGCODE: return MRFROMLONG(LONG(DLGC_LISTBOX));
    case LM_QUERYITEMCOUNT: return MRFROMSHORT(static_cast<SHORT>(s.model.count()));
    case LM_INSERTITEM: return lb_insert_item(s, mp1, mp2);
    case LM_DELETEITEM: return lb_delete_item(s, mp1);
    case LM_DELETEALL: return lb_delete_all(s);
    case LM_SELECTITEM: return lb_select_item(s, mp1, mp2);
    case LM_QUERYSELECTION: return lb_query_selection(s, mp1);
    case LM_SETITEMTEXT: return lb_set_item_text(s, mp1, mp2);
    case LM_QUERYITEMTEXTLENGTH: return lb_query_item_text_length(s, mp1);
    case LM_QUERYITEMTEXT: return lb_query_item_text(s, mp1, mp2);
    case LM_SETITEMHANDLE: return lb_set_item_handle(s, mp1, mp2);
    case LM_QUERYITEMHANDLE: return lb_query_item_handle(s, mp1);
    case LM_SEARCHSTRING: return lb_search_string(s, mp1, mp2);
    case LM_SETTOPINDEX: return lb_set_top_index(s, mp1);
    case LM_QUERYTOPINDEX: return MRFROMSHORT(static_cast<SHORT>(s.top));
    default: return WinDefWindowProc(s.hwnd, msg, mp1, mp2);
    }
}

} // namespace

MRESULT EXPENTRY list_box_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE)
        return lb_on_create(hwnd);
    // Without state, as before WM_CREATE, messages get the default handling.
    ListBoxState* s = state_of(hwnd);
    return s ? dispatch(*s, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace pm::controls
