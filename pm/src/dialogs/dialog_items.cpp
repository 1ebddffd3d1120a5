// A dialog's items: tab order over WS_TABSTOP, groups started by WS_GROUP, and WinEnumDlgItem.
#include "dialogs/dialog_items.h"

#include "controls/control_support.h"
#include "dialogs/dialog_state.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

// Answers which item of a dialog is first, last, next or previous for an EDI_ code. enum_item
// lists the dialog's children anew on each call, narrows the list to one group for the group
// codes, and has cyclic_find walk it with a direction and a test. Nothing is cached, so items
// added, hidden or disabled between two calls count at the next one.
bool is_frame_control(HWND hwnd) {
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    return id >= FID_SYSMENU && id <= FID_CLIENT;
}

bool has_style(HWND hwnd, ULONG bits) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & bits) != 0;
}

// A hidden or disabled tab stop is passed over, as the font dialog's Help button is when it is not
// wanted.
bool is_tab_item(HWND hwnd) {
    return has_style(hwnd, WS_TABSTOP) && can_take_focus(hwnd);
}

// Items are searched cyclically from `from` (exclusive) in one direction; from the start (or
// end) when `from` is not among them.
HWND cyclic_find(const std::vector<HWND>& items, HWND from, int step, bool (*wanted)(HWND)) {
    const auto n = static_cast<int>(items.size());
    if (n == 0)
        return NULLHANDLE;
    const auto at = std::find(items.begin(), items.end(), from);
    // Starts one step outside the list when `from` is absent, so that the first step lands on an
    // end: with 4 items, -1 goes forward to 0 and 4 goes back to 3.
    int i = at == items.end() ? (step > 0 ? -1 : n) : static_cast<int>(at - items.begin());
    // The n-th step comes back to `from` itself, so a lone wanted item is its own successor, and
    // the walk ends when none is wanted.
    for (int k = 0; k < n; ++k) {
        // The remainder of a negative number is negative in C++, hence the added n: from 0 back in
        // 4 items, -1 becomes 3.
        i = ((i + step) % n + n) % n;
        if (wanted(items[std::size_t(i)]))
            return items[std::size_t(i)];
    }
    return NULLHANDLE;
}

} // namespace

std::vector<HWND> items_of(HWND dlg) {
    std::vector<HWND> items;
    for (HWND h = WinQueryWindow(dlg, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
        if (!is_frame_control(h))
            items.push_back(h);
    return items;
}

ULONG dlg_code(HWND item) {
    return ULONGFROMMR(WinSendMsg(item, WM_QUERYDLGCODE, nullptr, nullptr));
}

bool can_take_focus(HWND item) {
    // The item's own flags: while WM_INITDLG runs the dialog itself is not shown yet.
    const ULONG style = WinQueryWindowULong(item, QWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

HWND enum_item(HWND dlg, HWND from, ULONG code) {
    const std::vector<HWND> items = items_of(dlg);
    switch (code) {
    case EDI_FIRSTTABITEM: return cyclic_find(items, NULLHANDLE, 1, is_tab_item);
    case EDI_LASTTABITEM: return cyclic_find(items, NULLHANDLE, -1, is_tab_item);
    case EDI_NEXTTABITEM: return cyclic_find(items, from, 1, is_tab_item);
    case EDI_PREVTABITEM: return cyclic_find(items, from, -1, is_tab_item);
    case EDI_FIRSTGROUPITEM:
        // Here `from` only picks the group; the search itself starts at the group's end.
        return cyclic_find(controls::group_of(items, from), NULLHANDLE, 1, can_take_focus);
    case EDI_LASTGROUPITEM:
        return cyclic_find(controls::group_of(items, from), NULLHANDLE, -1, can_take_focus);
    case EDI_NEXTGROUPITEM:
        return cyclic_find(controls::group_of(items, from), from, 1, can_take_focus);
    case EDI_PREVGROUPITEM:
        return cyclic_find(controls::group_of(items, from), from, -1, can_take_focus);
    default: return NULLHANDLE;
    }
}

} // namespace pm::dialogs

HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code) {
    if (!pm::dialogs::dialog_state(hwndDlg))
        return NULLHANDLE;
    return pm::dialogs::enum_item(hwndDlg, hwnd, code);
}
