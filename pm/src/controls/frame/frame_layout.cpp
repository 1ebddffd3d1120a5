// The frame's layout of its frame controls as SWP records.
#include "controls/frame/frame_layout.h"

#include "pm/pmframe.h"
#include "pm/pmwin.h"

#include <algorithm>

namespace pm::controls {

namespace {

// The dialog border is thicker than a thin border and thinner than a sizing one.
constexpr int kDialogBorder = 3;

int sys(LONG value) {
    return int(WinQuerySysValue(HWND_DESKTOP, value));
}

// The first matching flag wins, so a frame with both FCF_SIZEBORDER and FCF_DLGBORDER gets the
// sizing width. The one width serves all four sides.
int border_of(ULONG flags) {
    if (flags & FCF_SIZEBORDER)
        return sys(SV_CXSIZEBORDER);
    if (flags & FCF_DLGBORDER)
        return kDialogBorder;
    if (flags & FCF_BORDER)
        return sys(SV_CXBORDER);
    return 0;
}

// Appends records while there is room.
class Records {
public:
    explicit Records(std::span<SWP> out) : out_(out) {}
    void add(HWND hwnd, ULONG fl, const Rect& r) {
        // An absent control uses up no record, which keeps the filled ones contiguous from the
        // start of the array.
        if (hwnd == NULLHANDLE || filled_ == out_.size())
            return;
        SWP& s = out_[filled_++];
        s = SWP{};
        s.fl = fl;
        s.x = r.x0;
        s.y = r.y0;
        s.cx = std::max(r.width(), 0);
        s.cy = std::max(r.height(), 0);
        s.hwndInsertBehind = HWND_TOP;
        s.hwnd = hwnd;
    }
    int filled() const { return int(filled_); }

private:
    std::span<SWP> out_;
    std::size_t filled_ = 0;
};

} // namespace

FrameMetrics frame_metrics(ULONG flags) {
    FrameMetrics m;
    m.border = border_of(flags);
    m.title_height = sys(SV_CYTITLEBAR);
    m.button_width = sys(SV_CXMINMAXBUTTON);
    m.menu_height = sys(SV_CYMENU);
    m.vscroll_width = sys(SV_CXVSCROLL);
    m.hscroll_height = sys(SV_CYHSCROLL);
    return m;
}

int FrameControls::count() const {
    int n = 0;
    for (HWND h : {sysmenu, titlebar, minmax, menu, vscroll, hscroll, client})
        n += h != NULLHANDLE ? 1 : 0;
    return n;
}

// Each part cuts its strip from `inside`, so the order of the blocks decides who gets the space. A
// 200 by 100 frame with border 4, title height 20 and two buttons of width 20 starts with x 4 to
// 196 and y 4 to 96. The title row takes y 76 to 96: system menu x 4 to 24, buttons 156 to 196,
// title bar 24 to 156. What follows has its top at 76.
int format_frame(const FrameLayoutInput& in, std::span<SWP> out, RECTL* client) {
    const FrameMetrics& m = in.metrics;
    const FrameControls& c = in.controls;
    const ULONG fl =
        SWP_SIZE | SWP_MOVE | (in.shape == FrameShape::Minimized ? SWP_HIDE : SWP_SHOW);
    // The area inside the border, shrunk from the top and the edges as each part takes its
    // strip: x0, y0, x1, y1 with y growing up.
    Rect inside{m.border, m.border, std::max(in.frame.width - m.border, m.border),
                std::max(in.frame.height - m.border, m.border)};
    Records records(out);

    if (c.sysmenu || c.titlebar || c.minmax) {
        const int top = inside.y1;
        const int bottom = std::max(top - m.title_height, inside.y0);
        int left = inside.x0;
        int right = inside.x1;
        if (c.sysmenu) {
            records.add(c.sysmenu, fl, {left, bottom, std::min(left + m.title_height, right), top});
            left = std::min(left + m.title_height, right);
        }
        if (c.minmax) {
            // A min/max control that exists gets the width of at least one button, even when the
            // count is 0.
            const int width = m.button_width * std::max(in.minmax_buttons, 1);
            const int minmax_left = std::max(right - width, left);
            records.add(c.minmax, fl, {minmax_left, bottom, right, top});
            right = minmax_left;
        }
        // The title bar is placed last because it takes the width the other two leave.
        records.add(c.titlebar, fl, {left, bottom, right, top});
        inside.y1 = bottom;
    }
    if (c.menu) {
        const int bottom = std::max(inside.y1 - m.menu_height, inside.y0);
        records.add(c.menu, fl, {inside.x0, bottom, inside.x1, inside.y1});
        inside.y1 = bottom;
    }
    // Worked out before the vertical bar is placed, since that bar must end above the horizontal
    // one. The horizontal bar in turn stops at the vertical bar's left edge, so with both present
    // the bottom right corner belongs to neither, nor to the client.
    const int hscroll_top =
        c.hscroll ? std::min(inside.y0 + m.hscroll_height, inside.y1) : inside.y0;
    if (c.vscroll) {
        const int left = std::max(inside.x1 - m.vscroll_width, inside.x0);
        records.add(c.vscroll, fl, {left, hscroll_top, inside.x1, inside.y1});
        inside.x1 = left;
    }
    if (c.hscroll) {
        records.add(c.hscroll, fl, {inside.x0, inside.y0, inside.x1, hscroll_top});
        inside.y0 = hscroll_top;
    }
    records.add(c.client, fl, inside);
    // Written apart from the records, so it is also filled when `out` had no room for the client.
    if (client)
        *client = {inside.x0, inside.y0, inside.x1, inside.y1};
    return records.filled();
}

} // namespace pm::controls
