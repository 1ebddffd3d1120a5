// The list box's view: rows, scrolling with its scroll bar, and painting only the rows shown.
#include "controls/listbox/list_box.h"

#include "controls/control_support.h"
#include "look/look.h"
#include "pm/pmgpi.h"
#include "pm/pmlistbox.h"
#include "pm/pmscroll.h"
#include "windraw/spaces.h"

#include <algorithm>

namespace pm::controls {

namespace {

// The sunken border's width.
constexpr LONG kBorder = 2;
// The space above and below a row's text.
constexpr LONG kRowPadding = 1;

// The system's width, but at most half of the space inside the border, so that a narrow list keeps
// room for its rows. In a window 20 wide the bar gets at most (20 - 4) / 2 = 8.
LONG scroll_bar_width(const ListBoxState& s) {
    const RECTL r = window_rect(s.hwnd);
    return std::min<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL),
                          (r.xRight - 2 * kBorder) / 2);
}

// Item i must not lie before s.top, since the difference is unsigned. y grows upward, so later
// rows have lower values: with the area's top at 100, rows of 16 and s.top 3, item 5 spans 52 to
// 68. The result may reach below the area; lb_on_paint cuts it.
RECTL row_rect(const ListBoxState& s, std::size_t i) {
    const RECTL area = rows_rect(s);
    const LONG h = s.row_height;
    const LONG top = area.yTop - LONG(i - s.top) * h;
    return {area.xLeft, top - h, area.xRight, top};
}

std::size_t last_top(const ListBoxState& s) {
    const std::size_t rows = visible_rows(s);
    // The highest s.top that still fills the page: ten items in four rows give 6, and a list that
    // fits whole gives 0.
    return s.model.count() > rows ? s.model.count() - rows : 0;
}

} // namespace

RECTL rows_rect(const ListBoxState& s) {
    const RECTL r = window_rect(s.hwnd);
    return {r.xLeft + kBorder, r.yBottom + kBorder, r.xRight - kBorder - scroll_bar_width(s),
            r.yTop - kBorder};
}

void measure_rows(ListBoxState& s) {
    const WindowSpace space(s.hwnd);
    const HPS hps = space.hps();
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    // At least 1, because visible_rows and item_at divide by it.
    s.row_height = std::max<LONG>(1, fm.lMaxBaselineExt + 2 * kRowPadding);
}

std::size_t visible_rows(const ListBoxState& s) {
    const RECTL area = rows_rect(s);
    return std::max<std::size_t>(
        1, std::size_t(std::max<LONG>(0, area.yTop - area.yBottom) / s.row_height));
}

std::optional<std::size_t> item_at(const ListBoxState& s, LONG y) {
    const RECTL area = rows_rect(s);
    if (y >= area.yTop || y < area.yBottom)
        return std::nullopt;
    // The area's top edge is exclusive, so its first pixel is yTop - 1. With yTop 100 and rows of
    // 16, y from 99 to 84 is the first row and 83 begins the second. A part row at the bottom
    // counts too.
    const std::size_t i = s.top + std::size_t((area.yTop - 1 - y) / s.row_height);
    if (i >= s.model.count())
        return std::nullopt;
    return i;
}

void scroll_to(ListBoxState& s, std::size_t top) {
    top = std::min(top, last_top(s));
    // No move, no repaint and no LN_SCROLL.
    if (top == s.top)
        return;
    s.top = top;
    WinSendMsg(s.scroll_bar, SBM_SETPOS, MPFROMSHORT(static_cast<SHORT>(top)), nullptr);
    WinInvalidateRect(s.hwnd, nullptr, FALSE);
    // Comes last because the owner may destroy the list box in reply; s must not be touched after
    // it.
    notify_owner(s.hwnd, LN_SCROLL);
}

void reveal(ListBoxState& s, std::size_t i) {
    const std::size_t rows = visible_rows(s);
    if (i < s.top)
        scroll_to(s, i);
    else if (i >= s.top + rows)
        scroll_to(s, i + 1 - rows);
}

void update_scroll_bar(ListBoxState& s) {
    // Fewer items or a taller window can leave the top too far down: ten items at top 6 in a
    // window that now shows seven rows go back to 3. Unlike scroll_to, this sends no LN_SCROLL.
    s.top = std::min(s.top, last_top(s));
    const auto last = static_cast<SHORT>(last_top(s));
    // The range runs from 0 to the last top, so a slider position is itself an item index, and
    // lb_on_vscroll hands it straight to scroll_to.
    WinSendMsg(s.scroll_bar, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<SHORT>(s.top)),
               MPFROM2SHORT(0, last));
    WinSendMsg(s.scroll_bar, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(int(visible_rows(s)), int(std::max<std::size_t>(1, s.model.count()))),
               nullptr);
    WinInvalidateRect(s.hwnd, nullptr, FALSE);
}

void place_scroll_bar(const ListBoxState& s) {
    const RECTL r = window_rect(s.hwnd);
    const LONG w = scroll_bar_width(s);
    // Without SWP_ZORDER the NULLHANDLE has no effect and the bar keeps its place in the window
    // order.
    WinSetWindowPos(s.scroll_bar, NULLHANDLE, r.xRight - kBorder - w, r.yBottom + kBorder, w,
                    std::max<LONG>(0, r.yTop - r.yBottom - 2 * kBorder), SWP_MOVE | SWP_SIZE);
}

MRESULT lb_on_paint(const ListBoxState& s) {
    const PaintSpace space(s.hwnd);
    const HPS hps = space.hps();
    look::use_rgb(hps);
    const RECTL r = window_rect(s.hwnd);
    const ControlColors c = control_colors(s.hwnd, look::kWindow);
    look::fill(hps, r, c.back);
    look::bevel(hps, r, look::Relief::Sunken);
    look::bevel(hps, look::inset(r, 1), look::Relief::Sunken, look::kDark, look::kFace);
    const RECTL area = rows_rect(s);
    // Only the rows in view, however many items there are (one more for a part row).
    const std::size_t end = std::min(s.model.count(), s.top + visible_rows(s) + 1);
    for (std::size_t i = s.top; i < end; ++i) {
        RECTL row = row_rect(s, i);
        // The part row is cut at the inner border so that its highlight does not paint over it.
        row.yBottom = std::max(row.yBottom, area.yBottom);
        const bool selected = s.model.selected() == i;
        if (selected)
            look::fill(hps, row, look::kHilite);
        // From the row's top down, so that a part row at the bottom is cut, not moved.
        RECTL text = {row.xLeft + 2, row.yBottom, row.xRight, row.yTop - kRowPadding};
        const std::string& t = s.model.text(i);
        WinDrawText(hps, LONG(t.size()), t.data(), &text, selected ? look::kHiliteText : c.fore,
                    c.back, DT_LEFT | DT_TOP);
        // Drawn after the fill and the text so that it stays on top. With nothing selected, a
        // focused list shows no focus rectangle.
        if (selected && s.focused)
            look::focus_rect(hps, row, look::kHiliteText);
    }
    return nullptr;
}

} // namespace pm::controls
