// The scroll bar's window procedure: the SBM_ messages, the pointer and the owner's
// WM_VSCROLL / WM_HSCROLL notifications.
#include "controls/scrollbar/scroll_bar.h"

#include "controls/scrollbar/scroll_paint.h"
#include "pm/pmscroll.h"
#include "windraw/spaces.h"

#include <memory>

namespace pm::controls {

namespace {

// A press on the bar records its part and action in the window's state, captures the pointer and,
// unless it is a drag, starts a repeat timer; moves, timer ticks and the release then work from
// that record. The owner is told of each step by a sent message and is expected to answer by
// setting a new position. The bar itself moves the model's position only when a drag ends; until
// then the dragged slider is shown from track_position. Since those messages are sent, the owner
// can change or destroy the bar before a notification returns.
ScrollBarState* state_of(HWND hwnd) {
    return control_state_as<ScrollBarState>(hwnd);
}

Size size_of(HWND hwnd) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    // A window's own rectangle starts at 0,0, so its right and top are its width and height.
    return {int(r.xRight), int(r.yTop)};
}

int bar_length(const ScrollBarState& s, Size size) {
    return s.orientation == Orientation::Vertical ? size.height : size.width;
}
int bar_thickness(const ScrollBarState& s, Size size) {
    return s.orientation == Orientation::Vertical ? size.width : size.height;
}

// The position shown: the dragged slider's while a drag is on.
int shown_position(const ScrollBarState& s) {
    return s.action == ScrollAction::Drag ? s.track_position : s.model.position();
}

ScrollLayout layout_of(HWND hwnd, const ScrollBarState& s) {
    const Size size = size_of(hwnd);
    // The layout is worked out on each call from the current size and shown position, so it has no
    // cached copy to keep up to date.
    return s.model.layout(bar_length(s, size), bar_thickness(s, size), shown_position(s));
}

// A pointer position (window coordinates in mp1) as a distance from the bar's start.
int along_of(HWND hwnd, const ScrollBarState& s, MPARAM mp1) {
    const int x = SHORT1FROMMP(mp1);
    const int y = SHORT2FROMMP(mp1);
    // PM's y grows upwards, while a vertical bar is measured from its top: at height 100, y 99
    // gives 0 and y 0 gives 99.
    return s.orientation == Orientation::Vertical ? size_of(hwnd).height - 1 - y : x;
}

void redraw(HWND hwnd) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void notify(HWND hwnd, const ScrollBarState& s, USHORT command, int position) {
    const ULONG msg = s.orientation == Orientation::Vertical ? WM_VSCROLL : WM_HSCROLL;
    const auto id = static_cast<SHORT>(WinQueryWindowUShort(hwnd, QWS_ID));
    // The message carries the bar's id in mp1, and the position in the low half and the command in
    // the high half of mp2.
    WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), msg, MPFROMSHORT(id),
               MPFROM2SHORT(position, command));
}

struct ActionOfPart {
    ScrollPart part;
    ScrollAction action;
    USHORT command; // what it sends, each time it repeats
};
// A part missing from this table does not react to a press. The slider's command is not sent from
// here: presses and repeats skip Drag, and sb_on_move names SB_SLIDERTRACK itself.
constexpr ActionOfPart kActions[] = {
    {ScrollPart::ArrowBack, ScrollAction::ArrowBack, SB_LINEUP},
    {ScrollPart::ArrowForward, ScrollAction::ArrowForward, SB_LINEDOWN},
    {ScrollPart::PageBack, ScrollAction::PageBack, SB_PAGEUP},
    {ScrollPart::PageForward, ScrollAction::PageForward, SB_PAGEDOWN},
    {ScrollPart::Slider, ScrollAction::Drag, SB_SLIDERTRACK},
};

const ActionOfPart* action_of(ScrollPart part) {
    for (const ActionOfPart& a : kActions)
        if (a.part == part)
            return &a;
    return nullptr;
}

// Sends the repeating command of the press in progress when the pointer is over its part.
void repeat_step(HWND hwnd, ScrollBarState& s) {
    if (!s.pointer_on_part)
        return;
    // The position sent is the present one; moving by a line or a page is left to the owner.
    if (const ActionOfPart* a = action_of(s.pressed_part); a && a->action != ScrollAction::Drag)
        notify(hwnd, s, a->command, s.model.position());
}

MRESULT sb_on_create(HWND hwnd, const SBCDATA* data, const CREATESTRUCT* cs) {
    auto s = std::make_unique<ScrollBarState>();
    s->orientation =
        cs && (cs->flStyle & SBS_VERT) ? Orientation::Vertical : Orientation::Horizontal;
    // Without control data the model keeps its defaults. A list box creates its bar that way and
    // fills it in later through update_scroll_bar.
    if (data) {
        s->model.set_range(data->posFirst, data->posLast);
        s->model.set_position(data->posThumb);
        s->model.set_thumb_size(data->cVisible, data->cTotal);
    }
    set_control_state(hwnd, std::move(s));
    return MRFROMLONG(FALSE);
}

MRESULT sb_set_scroll_bar(HWND hwnd, ScrollBarState& s, MPARAM mp1, MPARAM mp2) {
    // mp2 holds the first position in its low half and the last in its high half. The owner is not
    // notified, so it can set the bar while handling a notification without starting a loop.
    s.model.set_range(SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
    s.model.set_position(SHORT1FROMMP(mp1));
    redraw(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT sb_set_pos(HWND hwnd, ScrollBarState& s, MPARAM mp1) {
    // During a drag the slider goes on showing track_position, and the release overwrites the
    // position set here.
    s.model.set_position(SHORT1FROMMP(mp1));
    redraw(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT sb_set_thumb_size(HWND hwnd, ScrollBarState& s, MPARAM mp1) {
    // The halves are read as unsigned, so that a count of 40000 does not turn into -25536.
    s.model.set_thumb_size(static_cast<USHORT>(SHORT1FROMMP(mp1)),
                           static_cast<USHORT>(SHORT2FROMMP(mp1)));
    redraw(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT sb_on_press(HWND hwnd, ScrollBarState& s, MPARAM mp1) {
    if (!s.model.enabled() || !WinIsWindowEnabled(hwnd))
        return MRFROMLONG(TRUE);
    const ScrollLayout l = layout_of(hwnd, s);
    const int along = along_of(hwnd, s, mp1);
    const ActionOfPart* a = action_of(part_at(l, along));
    if (!a)
        return MRFROMLONG(TRUE);
    s.action = a->action;
    s.pressed_part = a->part;
    s.pointer_on_part = true;
    // This keeps the slider under the pointer where it was grabbed: pressed at 34 with the slider
    // starting at 30, the offset is 4, and a pointer at 50 later puts its start at 46.
    s.grab_offset = along - l.slider_begin;
    // The drag starts from the model's position, so the press alone does not make the slider jump.
    s.track_position = s.model.position();
    // With the capture, moves and the release still arrive when the pointer leaves the bar.
    WinSetCapture(HWND_DESKTOP, hwnd);
    // An arrow or page press acts at once and then repeats by timer; a drag reports only as the
    // pointer moves.
    if (a->action != ScrollAction::Drag) {
        notify(hwnd, s, a->command, s.model.position());
        WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer, kRepeatDelay);
    }
    redraw(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT sb_on_move(HWND hwnd, ScrollBarState& s, MPARAM mp1, MPARAM mp2) {
    if (s.action == ScrollAction::None)
        return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
    const ScrollLayout l = layout_of(hwnd, s);
    const int along = along_of(hwnd, s, mp1);
    if (s.action == ScrollAction::Drag) {
        const int position = s.model.position_at(l, along - s.grab_offset);
        // The bar redraws only when the position changes, but the owner gets SB_SLIDERTRACK for
        // every move during a drag.
        if (position != s.track_position) {
            s.track_position = position;
            redraw(hwnd);
        }
        notify(hwnd, s, SB_SLIDERTRACK, s.track_position);
    } else {
        // Leaving the pressed part pauses the repeat without ending the press; the timer runs on,
        // so coming back resumes it.
        const bool on_part = part_at(l, along) == s.pressed_part;
        if (on_part != s.pointer_on_part) {
            s.pointer_on_part = on_part;
            redraw(hwnd);
        }
    }
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    return MRFROMLONG(TRUE);
}

MRESULT sb_on_release(HWND hwnd, ScrollBarState& s) {
    if (s.action == ScrollAction::None)
        return MRFROMLONG(TRUE);
    const ScrollAction ended = s.action;
    // The press is cleared before the capture is released and the owner told, so that a message
    // arriving meanwhile finds no press in progress. `ended` keeps what the rest of the release
    // needs.
    s.action = ScrollAction::None;
    s.pressed_part = ScrollPart::None;
    WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    if (ended == ScrollAction::Drag) {
        // The dragged position goes into the model before the owner is told, so a query from its
        // handler already gets the new value.
        s.model.set_position(s.track_position);
        notify(hwnd, s, SB_SLIDERPOSITION, s.model.position());
    }
    // The owner may have moved the slider, or destroyed the bar, while it was told.
    ScrollBarState* now = state_of(hwnd);
    if (!now)
        return MRFROMLONG(TRUE);
    redraw(hwnd);
    // SB_ENDSCROLL closes each kind of press, after the final SB_SLIDERPOSITION in the case of a
    // drag.
    notify(hwnd, *now, SB_ENDSCROLL, now->model.position());
    return MRFROMLONG(TRUE);
}

MRESULT sb_on_timer(HWND hwnd, ScrollBarState& s, MPARAM mp1) {
    if (ULONGFROMMP(mp1) != kRepeatTimer)
        return nullptr;
    // The first repeat comes after the longer delay; the rest follow at the repeat rate.
    WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer, kRepeatInterval);
    // The owner has moved the slider meanwhile: a page press stops once the slider reaches
    // the pointer.
    POINTL p{};
    // WM_TIMER brings no pointer position, so it is asked for in desktop coordinates and mapped to
    // the bar's own.
    WinQueryPointerPos(HWND_DESKTOP, &p);
    WinMapWindowPoints(HWND_DESKTOP, hwnd, &p, 1);
    const int along = s.orientation == Orientation::Vertical ? size_of(hwnd).height - 1 - p.y : p.x;
    // When paging has brought the slider under the pointer, the part there is no longer the
    // pressed one, and repeat_step sends nothing.
    s.pointer_on_part = part_at(layout_of(hwnd, s), along) == s.pressed_part;
    repeat_step(hwnd, s);
    return nullptr;
}

MRESULT sb_on_paint(HWND hwnd, const ScrollBarState& s) {
    RECTL update{};
    const PaintSpace space(hwnd, &update);
    const HPS hps = space.hps();
    const bool enabled = s.model.enabled() && WinIsWindowEnabled(hwnd);
    const ScrollPart pressed = s.pointer_on_part ? s.pressed_part : ScrollPart::None;
    paint_scroll_bar(hps, {s.orientation, size_of(hwnd), layout_of(hwnd, s),
                           enabled ? Enabled::Yes : Enabled::No, pressed});
    return nullptr;
}

} // namespace

MRESULT EXPENTRY scroll_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE)
        return sb_on_create(hwnd, static_cast<const SBCDATA*>(mp1),
                            static_cast<const CREATESTRUCT*>(mp2));
    ScrollBarState* s = state_of(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case SBM_SETSCROLLBAR: return sb_set_scroll_bar(hwnd, *s, mp1, mp2);
    case SBM_SETPOS: return sb_set_pos(hwnd, *s, mp1);
    case SBM_QUERYPOS: return MRFROMSHORT(static_cast<SHORT>(s->model.position()));
    case SBM_QUERYRANGE: return MRFROM2SHORT(s->model.first(), s->model.last());
    case SBM_SETTHUMBSIZE: return sb_set_thumb_size(hwnd, *s, mp1);
    case WM_BUTTON1DOWN:
    // The second press of a fast pair arrives as a double click; treating it as a press keeps
    // quick clicks on an arrow from being lost.
    case WM_BUTTON1DBLCLK: return sb_on_press(hwnd, *s, mp1);
    case WM_MOUSEMOVE: return sb_on_move(hwnd, *s, mp1, mp2);
    case WM_BUTTON1UP: return sb_on_release(hwnd, *s);
    case WM_TIMER: return sb_on_timer(hwnd, *s, mp1);
    case WM_PAINT: return sb_on_paint(hwnd, *s);
    case WM_ENABLE: redraw(hwnd); return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::controls
