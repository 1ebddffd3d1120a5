// The min/max control (FID_MINMAX): the minimize and maximize (or restore) buttons of the
// title row, which send the frame WM_SYSCOMMAND when clicked.
#include "controls/frame/frame.h"

#include "look/look.h"
#include "pm/pmframe.h"
#include "windraw/spaces.h"

#include <memory>
#include <utility>
#include <vector>

namespace pm::controls {

namespace {

// The order matters: the enumerators' values, 0 to 2, index kCommands, so a change here needs the
// same change there.
enum class Button { Minimize, Maximize, Restore };

// A press in progress on one of the buttons.
struct MinMaxState : ControlState {
    int pressed = -1;           // index of the pressed button, -1 for none
    bool pointer_on_it = false; // the pointer is still over it (drawn pushed in)
};

HWND frame_of(HWND hwnd) {
    return WinQueryWindow(hwnd, QW_PARENT);
}

// The buttons shown, left to right: maximize turns into restore on a maximized frame.
std::vector<Button> buttons_of(HWND hwnd) {
    // Empty when the frame has no state, and then nothing is drawn and no press can hit. The
    // minimize button turns into restore on a minimized frame just as the maximize button does on
    // a maximized one. Painting and hit testing both call this anew, so they follow the frame's
    // current style.
    const HWND frame = frame_of(hwnd);
    const FrameState* s = frame_state(frame);
    std::vector<Button> out;
    if (!s)
        return out;
    const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    if (s->flags & FCF_MINBUTTON)
        out.push_back((style & WS_MINIMIZED) ? Button::Restore : Button::Minimize);
    if (s->flags & FCF_MAXBUTTON)
        out.push_back((style & WS_MAXIMIZED) ? Button::Restore : Button::Maximize);
    return out;
}

// The buttons share the width equally and the last one takes the pixels left over: a control 41
// wide with two buttons gives 0 to 20 and 20 to 41. A count of zero skips the division.
RECTL button_rect(HWND hwnd, int index, int count) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    const LONG width = count > 0 ? r.xRight / count : 0;
    return {width * index, 0, index == count - 1 ? r.xRight : width * (index + 1), r.yTop};
}

// The index of the button under the pointer, or -1 when it is over none, which is also the value
// of MinMaxState::pressed for no press.
int button_at(HWND hwnd, MPARAM mp1) {
    const int count = int(buttons_of(hwnd).size());
    const POINTL p{SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
    for (int i = 0; i < count; ++i) {
        const RECTL r = button_rect(hwnd, i, count);
        // The right and top edges are excluded, so a pixel on the border of two buttons belongs to
        // one of them only.
        if (p.x >= r.xLeft && p.x < r.xRight && p.y >= r.yBottom && p.y < r.yTop)
            return i;
    }
    return -1;
}

// The glyphs: a small bar at the bottom, a large window outline, and two small windows.
void draw_glyph(HPS hps, const RECTL& r, Button b) {
    // The glyphs are drawn at fixed pixel offsets from the centre, so they keep their size
    // whatever the size of the button.
    const LONG cx = r.xLeft + look::width(r) / 2;
    const LONG cy = r.yBottom + look::height(r) / 2;
    switch (b) {
    case Button::Minimize: look::fill(hps, {cx - 2, cy - 2, cx + 2, cy + 2}, look::kDark); break;
    case Button::Maximize:
        look::bevel(hps, {cx - 5, cy - 5, cx + 5, cy + 5}, look::Relief::Raised, look::kDark,
                    look::kDark);
        // y grows upward, so this strip lies along the top of the outline, like a title bar.
        look::fill(hps, {cx - 5, cy + 3, cx + 5, cy + 5}, look::kDark);
        break;
    case Button::Restore:
        look::bevel(hps, {cx - 2, cy - 1, cx + 5, cy + 6}, look::Relief::Raised, look::kDark,
                    look::kDark);
        // The front window is filled before its outline is drawn, to cover the corner of the rear
        // one where the two overlap. The rear window has to come first.
        look::fill(hps, {cx - 5, cy - 6, cx + 2, cy + 1}, look::kFace);
        look::bevel(hps, {cx - 5, cy - 6, cx + 2, cy + 1}, look::Relief::Raised, look::kDark,
                    look::kDark);
        break;
    }
}

MRESULT minmax_on_paint(HWND hwnd, const MinMaxState& s) {
    const PaintSpace space(hwnd);
    const HPS hps = space.hps();
    look::use_rgb(hps);
    const std::vector<Button> buttons = buttons_of(hwnd);
    const int count = int(buttons.size());
    for (int i = 0; i < count; ++i) {
        const RECTL r = button_rect(hwnd, i, count);
        const bool pushed = s.pressed == i && s.pointer_on_it;
        look::button(hps, r, pushed ? look::Relief::Sunken : look::Relief::Raised);
        // A pushed button's glyph moves one pixel right and one down along with the sunken edge.
        draw_glyph(hps, pushed ? RECTL{r.xLeft + 1, r.yBottom - 1, r.xRight + 1, r.yTop - 1} : r,
                   buttons[std::size_t(i)]);
    }
    return nullptr;
}

// Also runs for a double click, so each click of a fast series counts as a press. A press that
// hits no button leaves pressed at -1, and the move and release handlers then do nothing with it.
MRESULT minmax_on_press(HWND hwnd, MinMaxState& s, MPARAM mp1) {
    s.pressed = button_at(hwnd, mp1);
    s.pointer_on_it = s.pressed >= 0;
    if (s.pressed >= 0) {
        // With the capture, the moves and the release arrive here even when the pointer has left
        // the control.
        WinSetCapture(HWND_DESKTOP, hwnd);
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    return MRFROMLONG(TRUE);
}

MRESULT minmax_on_move(HWND hwnd, MinMaxState& s, MPARAM mp1, MPARAM mp2) {
    if (s.pressed < 0)
        return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
    const bool on_it = button_at(hwnd, mp1) == s.pressed;
    // Repaints only when the pointer enters or leaves the pressed button, not on each move.
    if (on_it != s.pointer_on_it) {
        s.pointer_on_it = on_it;
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
}

// Indexed by the value of Button: Restore is 2 and gives SC_RESTORE.
constexpr USHORT kCommands[] = {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE};

MRESULT minmax_on_release(HWND hwnd, MinMaxState& s, MPARAM mp1) {
    if (s.pressed < 0)
        return MRFROMLONG(TRUE);
    // The press is ended before the calls below, so a message they cause finds the control idle.
    // The local copy keeps the index for the test at the end.
    const int pressed = std::exchange(s.pressed, -1);
    s.pointer_on_it = false;
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    const std::vector<Button> buttons = buttons_of(hwnd);
    // The command goes out only when the button is released over the place where it was pressed;
    // sliding off cancels it. The kind of button is looked up now, so it fits the frame's style at
    // release.
    if (button_at(hwnd, mp1) == pressed && pressed < int(buttons.size()))
        WinPostMsg(frame_of(hwnd), WM_SYSCOMMAND,
                   MPFROMSHORT(SHORT(kCommands[int(buttons[std::size_t(pressed)])])),
                   MPFROM2SHORT(CMDSRC_MENU, TRUE));
    return MRFROMLONG(TRUE);
}

} // namespace

MRESULT EXPENTRY minmax_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        set_control_state(hwnd, std::make_unique<MinMaxState>());
        return MRFROMLONG(FALSE);
    }
    // Null until WM_CREATE has stored the state; such early messages get the default handling.
    auto* s = control_state_as<MinMaxState>(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_PAINT: return minmax_on_paint(hwnd, *s);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return minmax_on_press(hwnd, *s, mp1);
    case WM_MOUSEMOVE: return minmax_on_move(hwnd, *s, mp1, mp2);
    case WM_BUTTON1UP: return minmax_on_release(hwnd, *s, mp1);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::controls
