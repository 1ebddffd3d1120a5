// The list box's keys (selection moves, type-ahead, Enter), pointer, wheel and scroll bar.
#include "controls/listbox/list_box.h"

#include "controls/control_support.h"
#include "pm/pmlistbox.h"

#include <algorithm>

namespace pm::controls {

namespace {

// Characters typed within this many ms of each other make one type-ahead text.
constexpr ULONG kTypeAheadPause = 1000;
// Rows a wheel notch scrolls.
constexpr std::size_t kWheelRows = 3;

// The item `delta` rows from the selection (from the first item when nothing is selected).
std::size_t moved(const ListBoxState& s, long long delta) {
    const long long from =
        s.model.selected() ? static_cast<long long>(*s.model.selected()) : (delta > 0 ? -1 : 0);
    const long long last = static_cast<long long>(s.model.count()) - 1;
    return std::size_t(std::clamp(from + delta, 0LL, last));
}

bool move_key(ListBoxState& s, USHORT vk) {
    if (s.model.count() == 0)
        return vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END || vk == VK_PAGEUP ||
               vk == VK_PAGEDOWN;
    const auto page = static_cast<long long>(visible_rows(s));
    switch (vk) {
    case VK_UP: select_item(s, moved(s, -1)); return true;
    case VK_DOWN: select_item(s, moved(s, 1)); return true;
    case VK_PAGEUP: select_item(s, moved(s, -page)); return true;
    case VK_PAGEDOWN: select_item(s, moved(s, page)); return true;
    case VK_HOME: select_item(s, 0); return true;
    case VK_END: select_item(s, s.model.count() - 1); return true;
    default: return false;
    }
}

// Type-ahead: the next item that starts with what was typed lately. A first character looks
// after the selection, so that typing it again steps through the items it starts; a longer
// text keeps the selection while it still matches.
void type_ahead(ListBoxState& s, USHORT ch) {
    const ULONG now = WinGetCurrentTime(WinQueryAnchorBlock(s.hwnd));
    if (now - s.typed_at > kTypeAheadPause)
        s.typed.clear();
    s.typed_at = now;
    s.typed.push_back(static_cast<char>(ch));
    std::optional<std::size_t> after = s.model.selected();
    if (after && s.typed.size() > 1)
        after = *after == 0 ? std::optional<std::size_t>() : std::optional<std::size_t>(*after - 1);
    if (const auto found = s.model.search(s.typed, Match::Prefix, Case::Blind, after))
        select_item(s, found);
}

} // namespace

void select_item(ListBoxState& s, std::optional<std::size_t> i) {
    const HWND hwnd = s.hwnd;
    if (i)
        reveal(s, *i);
    if (control_state_as<ListBoxState>(hwnd) && s.model.select(i)) {
        WinInvalidateRect(hwnd, nullptr, FALSE);
        notify_owner(hwnd, LN_SELECT);
    }
}

MRESULT lb_on_char(ListBoxState& s, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = CHARMSG_FS(mp1);
    const USHORT vk = CHARMSG_VKEY(mp2);
    const USHORT ch = CHARMSG_CHR(mp2);
    if (fs & (KC_KEYUP | KC_CTRL | KC_ALT))
        return WinDefWindowProc(s.hwnd, WM_CHAR, mp1, mp2);
    if ((fs & KC_VIRTUALKEY) && (vk == VK_ENTER || vk == VK_NEWLINE)) {
        notify_owner(s.hwnd, LN_ENTER);
        return MRFROMLONG(TRUE);
    }
    if ((fs & KC_VIRTUALKEY) && move_key(s, vk))
        return MRFROMLONG(TRUE);
    // Printable ASCII only: type-ahead compares bytes.
    if ((fs & KC_CHAR) && ch > 0x20 && ch < 0x7F) {
        type_ahead(s, ch);
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(s.hwnd, WM_CHAR, mp1, mp2);
}

MRESULT lb_on_button_down(ListBoxState& s, MPARAM mp1) {
    const HWND hwnd = s.hwnd;
    if (!focus_and_capture(hwnd))
        return MRFROMLONG(TRUE);
    ListBoxState* now = control_state_as<ListBoxState>(hwnd);
    now->dragging = true;
    if (const auto i = item_at(*now, SHORT2FROMMP(mp1)))
        select_item(*now, i);
    return MRFROMLONG(TRUE);
}

MRESULT lb_on_button_dblclk(ListBoxState& s, MPARAM mp1) {
    const auto i = item_at(s, SHORT2FROMMP(mp1));
    if (!i)
        return MRFROMLONG(TRUE);
    const HWND hwnd = s.hwnd;
    select_item(s, i);
    if (control_state_as<ListBoxState>(hwnd))
        notify_owner(hwnd, LN_ENTER);
    return MRFROMLONG(TRUE);
}

// A drag moves the selection with the pointer, scrolling when it leaves the rows.
MRESULT lb_on_mouse_move(ListBoxState& s, MPARAM mp1, MPARAM mp2) {
    // The pointer shape first: the owner may destroy the list box when told of a selection.
    const MRESULT result = WinDefWindowProc(s.hwnd, WM_MOUSEMOVE, mp1, mp2);
    if (!s.dragging || s.model.count() == 0)
        return result;
    const LONG y = SHORT2FROMMP(mp1);
    const RECTL area = rows_rect(s);
    if (y >= area.yTop)
        select_item(s, s.top > 0 ? s.top - 1 : 0);
    else if (y < area.yBottom)
        select_item(s, std::min(s.top + visible_rows(s), s.model.count() - 1));
    else if (const auto i = item_at(s, y))
        select_item(s, i);
    return result;
}

MRESULT lb_on_button_up(ListBoxState& s) {
    if (s.dragging) {
        s.dragging = false;
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
    return MRFROMLONG(TRUE);
}

MRESULT lb_on_wheel(ListBoxState& s, MPARAM mp2) {
    const long long rows = static_cast<long long>(SHORT1FROMMP(mp2)) * -LONG(kWheelRows);
    const long long top = std::max(0LL, static_cast<long long>(s.top) + rows);
    scroll_to(s, std::size_t(top));
    return MRFROMLONG(TRUE);
}

MRESULT lb_on_vscroll(ListBoxState& s, MPARAM mp2) {
    const std::size_t page = visible_rows(s);
    const auto position = static_cast<std::size_t>(std::max<SHORT>(0, SHORT1FROMMP(mp2)));
    switch (static_cast<USHORT>(SHORT2FROMMP(mp2))) {
    case SB_LINEUP: scroll_to(s, s.top > 0 ? s.top - 1 : 0); break;
    case SB_LINEDOWN: scroll_to(s, s.top + 1); break;
    case SB_PAGEUP: scroll_to(s, s.top > page ? s.top - page : 0); break;
    case SB_PAGEDOWN: scroll_to(s, s.top + page); break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: scroll_to(s, position); break;
    default: break;
    }
    return nullptr;
}

} // namespace pm::controls
