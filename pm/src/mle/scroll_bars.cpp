// The edit control's scroll bars.
#include "mle/scroll_bars.h"

#include "pm/pmscroll.h"

#include <algorithm>

namespace pm::mle {

namespace {

// Scroll bars count in 16 bits: a larger extent is counted in units of this many pixels.
constexpr Pixels kShortRange = 30000;

// The bar starts with no size and gets its place from place_scroll_bars. The control is both
// parent and owner, and as owner it receives the bar's scroll messages.
HWND make_bar(MleState& s, ULONG bar_style, USHORT id) {
    return WinCreateWindow(s.hwnd, WC_SCROLLBAR, nullptr, WS_VISIBLE | bar_style, 0, 0, 0, 0,
                           s.hwnd, HWND_TOP, id, nullptr, nullptr);
}

// The slider's share of the shaft, both counts brought into 16 bits.
void set_thumb(HWND bar, std::int64_t visible, std::int64_t total) {
    // A total of 90000 gives unit 4, so 600 visible of 90000 is sent as 150 of 22500. Both counts
    // are kept at 1 or more.
    const std::int64_t unit = total / kShortRange + 1;
    WinSendMsg(bar, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(static_cast<int>(std::max<std::int64_t>(1, visible / unit)),
                            static_cast<int>(std::max<std::int64_t>(1, total / unit))),
               nullptr);
}

} // namespace

// The added 1 keeps the divisor from being zero and the scaled range below kShortRange: 30000
// pixels give unit 2 and a range of 15000.
Pixels horizontal_unit(Pixels range) {
    return range / kShortRange + 1;
}

void create_scroll_bars(MleState& s) {
    if (s.style & MLS_VSCROLL)
        s.vscroll = make_bar(s, SBS_VERT, FID_VERTSCROLL);
    if (s.style & MLS_HSCROLL)
        s.hscroll = make_bar(s, SBS_HORZ, FID_HORZSCROLL);
}

void place_scroll_bars(MleState& s) {
    RECTL r{};
    WinQueryWindowRect(s.hwnd, &r);
    const LONG border = s.style & MLS_BORDER ? kBorder : 0;
    // A missing bar counts as zero wide, so the other one takes the full edge; with both, each
    // stops short of the corner.
    const LONG cxv = s.vscroll ? WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) : 0;
    const LONG cyh = s.hscroll ? WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL) : 0;
    const ULONG fl = SWP_MOVE | SWP_SIZE;
    if (s.vscroll)
        WinSetWindowPos(s.vscroll, HWND_TOP, r.xRight - border - cxv, r.yBottom + border + cyh, cxv,
                        std::max<LONG>(0, r.yTop - r.yBottom - 2 * border - cyh), fl);
    if (s.hscroll)
        WinSetWindowPos(s.hscroll, HWND_TOP, r.xLeft + border, r.yBottom + border,
                        std::max<LONG>(0, r.xRight - r.xLeft - 2 * border - cxv), cyh, fl);
}

void update_scroll_bars(MleState& s, Pixels content_width) {
    if (s.refresh_off > 0)
        return;
    if (s.vscroll) {
        const LineIndex lines = s.store.line_count();
        const auto pos = static_cast<int>(s.top.line * kVerticalScale / lines);
        WinSendMsg(s.vscroll, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<SHORT>(pos)),
                   MPFROM2SHORT(0, kVerticalScale));
        // The total is at least the visible rows, so a short text gets a slider that fills the
        // shaft.
        set_thumb(s.vscroll, visible_rows(s), std::max<std::int64_t>(lines, visible_rows(s)));
    }
    if (s.hscroll) {
        const Pixels content = content_width;
        // Content 1000 wide in a view of 400 leaves 600 to scroll; content that fits leaves 0.
        // Position and range are divided by the same unit, which whoever turns a slider position
        // back into pixels must use as well.
        const Pixels range = std::max<Pixels>(0, content - text_width(s));
        const Pixels unit = horizontal_unit(range);
        WinSendMsg(s.hscroll, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<SHORT>(s.x_offset / unit)),
                   MPFROM2SHORT(0, static_cast<int>(range / unit)));
        set_thumb(s.hscroll, text_width(s), content);
    }
}

} // namespace pm::mle
