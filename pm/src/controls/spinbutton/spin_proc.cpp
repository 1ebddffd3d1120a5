// The spin button's window procedure: its entry field, the SPBM_ messages and the
// notifications it passes on from the entry field.
#include "controls/spinbutton/spin_button.h"

#include "controls/control_support.h"
#include "pm/pmdlgcode.h"
#include "pm/pmentry.h"
#include "pm/pmspin.h"

#include <cstring>
#include <memory>

namespace pm::controls {

namespace {

// Enough for any LONG with its sign.
constexpr SHORT kNumericTextLimit = 11;
constexpr SHORT kArrayTextLimit = 255;

SpinButtonState* state_of(HWND hwnd) {
    return control_state_as<SpinButtonState>(hwnd);
}

// SPBS_JUSTCENTER serves as the mask because it contains the bits of the other justifications. A
// style with none of them set ends in the default case and is right-aligned.
ULONG entry_style(ULONG spin_style) {
    ULONG style = WS_VISIBLE | ES_AUTOSCROLL | ES_MARGIN;
    switch (spin_style & SPBS_JUSTCENTER) {
    case SPBS_JUSTLEFT: style |= ES_LEFT; break;
    case SPBS_JUSTCENTER: style |= ES_CENTER; break;
    default: style |= ES_RIGHT; break;
    }
    return (spin_style & SPBS_READONLY) ? style | ES_READONLY : style;
}

// Only a spin button with SPBS_MASTER gives up room for arrows; without it the entry field takes
// the full width.
RECTL entry_rect(HWND hwnd) {
    const RECTL r = window_rect(hwnd);
    const bool master = (WinQueryWindowULong(hwnd, QWL_STYLE) & SPBS_MASTER) != 0;
    return master ? RECTL{r.xLeft, r.yBottom, arrows_rect(hwnd).xLeft, r.yTop} : r;
}

void place_entry(const SpinButtonState& s) {
    const RECTL r = entry_rect(s.hwnd);
    WinSetWindowPos(s.entry, NULLHANDLE, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                    SWP_MOVE | SWP_SIZE);
}

std::string entry_text(const SpinButtonState& s) {
    return window_text(s.entry);
}

MRESULT sp_on_create(HWND hwnd, const CREATESTRUCT* cs) {
    const ULONG style = cs ? cs->flStyle : WinQueryWindowULong(hwnd, QWL_STYLE);
    auto owned = std::make_unique<SpinButtonState>();
    SpinButtonState& s = *owned;
    s.hwnd = hwnd;
    // Attached before the entry field is created, so that messages arriving during that creation
    // already find a state. The reference s stays valid because only the owning pointer moves.
    set_control_state(hwnd, std::move(owned));
    // The entry field never draws over the arrows, nor the spin over the entry field.
    WinSetWindowBits(hwnd, QWL_STYLE, WS_CLIPCHILDREN, WS_CLIPCHILDREN);
    // Created with no size, since place_entry gives it its rectangle on WM_SIZE. The text "0"
    // agrees with the model's initial value, and the field shares the spin button's id.
    s.entry = WinCreateWindow(hwnd, WC_ENTRYFIELD, "0", entry_style(style), 0, 0, 0, 0, hwnd,
                              HWND_TOP, cs ? cs->id : 0, nullptr, nullptr);
    if (!s.entry)
        return MRFROMLONG(TRUE); // refuse the creation: a spin button without its field
    WinSendMsg(s.entry, EM_SETTEXTLIMIT, MPFROMSHORT(kNumericTextLimit), nullptr);
    s.entry_proc = WinSubclassWindow(s.entry, spin_entry_filter);
    return MRFROMLONG(FALSE);
}

MRESULT sp_set_limits(SpinButtonState& s, MPARAM mp1, MPARAM mp2) {
    s.model.set_limits(LONGFROMMP(mp1), LONGFROMMP(mp2));
    show_value(s);
    return MRFROMLONG(TRUE);
}

MRESULT sp_query_limits(const SpinButtonState& s, MPARAM mp1, MPARAM mp2) {
    if (auto* upper = static_cast<LONG*>(PVOIDFROMMP(mp1)))
        *upper = s.model.upper();
    if (auto* lower = static_cast<LONG*>(PVOIDFROMMP(mp2)))
        *lower = s.model.lower();
    return MRFROMLONG(TRUE);
}

MRESULT sp_set_current_value(SpinButtonState& s, MPARAM mp1) {
    // A value outside the limits is still stored and shown, clamped; the FALSE result only tells
    // the caller that it was changed.
    const bool within = s.model.set_value(LONGFROMMP(mp1));
    show_value(s);
    return MRFROMLONG(within ? TRUE : FALSE);
}

// The size must be at least 1, because size - 1 would wrap round at 0; sp_query_value treats 0 as
// a request for a LONG instead. Longer text is cut to leave room for the terminator: "12345" in a
// buffer of 4 becomes "123".
void copy_text(const std::string& text, char* buffer, std::size_t size) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The result says whether the typed text was valid, whatever the mode. With limits 0 to 10, a
// current value of 5 and "12" typed, SPBQ_DONOTUPDATE yields 12 and leaves the model alone,
// SPBQ_ALWAYSUPDATE yields 5 and puts "5" back in the field, and other modes yield 5 and leave
// "12" standing. All three return FALSE.
MRESULT sp_query_value(SpinButtonState& s, MPARAM mp1, MPARAM mp2) {
    const auto size = static_cast<USHORT>(SHORT1FROMMP(mp2));
    const auto mode = static_cast<USHORT>(SHORT2FROMMP(mp2));
    const std::string typed = entry_text(s);
    const auto parsed = s.model.parse(typed);
    const bool valid = parsed && parsed->valid;
    LONG value = s.model.value();
    if (mode == SPBQ_DONOTUPDATE) {
        if (parsed)
            value = parsed->value;
    } else if (valid) {
        s.model.set_value(parsed->value);
        value = s.model.value();
    } else if (mode == SPBQ_ALWAYSUPDATE) {
        show_value(s);
    }
    if (size == 0) {
        if (auto* out = static_cast<LONG*>(PVOIDFROMMP(mp1)))
            *out = value;
    } else if (auto* buffer = static_cast<char*>(PVOIDFROMMP(mp1))) {
        // The field is read again rather than reusing typed, because show_value may have just
        // replaced its text.
        copy_text(entry_text(s), buffer, size);
    }
    return MRFROMLONG(valid ? TRUE : FALSE);
}

MRESULT sp_set_array(SpinButtonState& s, MPARAM mp1, MPARAM mp2) {
    const auto* array = static_cast<const PCSZ*>(PVOIDFROMMP(mp1));
    const ULONG count = ULONGFROMMP(mp2);
    // A null array is accepted with a count of 0, which returns the spin button to numbers.
    if (!array && count > 0)
        return MRFROMLONG(FALSE);
    std::vector<std::string> items;
    for (ULONG i = 0; i < count; ++i)
        items.emplace_back(array[i] ? array[i] : "");
    s.model.set_array(std::move(items));
    // Comes before show_value, so that the limit already suits the new kind of text when it is
    // written. It also replaces a limit set earlier through SPBM_SETTEXTLIMIT.
    WinSendMsg(s.entry, EM_SETTEXTLIMIT,
               MPFROMSHORT(s.model.is_array() ? kArrayTextLimit : kNumericTextLimit), nullptr);
    show_value(s);
    return MRFROMLONG(TRUE);
}

MRESULT sp_spin(SpinButtonState& s, MPARAM mp1, long long direction) {
    // The unsigned count is widened before the sign is applied, so that a count beyond LONG's
    // range keeps its size when stepping down.
    step(s, direction * static_cast<long long>(ULONGFROMMP(mp1)));
    return MRFROMLONG(TRUE);
}

// The entry field's notifications, told to the owner as the spin button's own.
MRESULT sp_on_control(SpinButtonState& s, MPARAM mp1, MPARAM mp2) {
    if (HWNDFROMMP(mp2) != s.entry)
        return nullptr;
    switch (static_cast<USHORT>(SHORT2FROMMP(mp1))) {
    case EN_CHANGE: notify_owner(s.hwnd, SPBN_CHANGE); break;
    case EN_SETFOCUS: notify_owner(s.hwnd, SPBN_SETFOCUS); break;
    case EN_KILLFOCUS: notify_owner(s.hwnd, SPBN_KILLFOCUS); break;
    default: break;
    }
    return nullptr;
}

MRESULT sp_on_enable(const SpinButtonState& s, MPARAM mp1) {
    // The entry field follows the spin button's enabled state, and the repaint lets sp_on_paint
    // choose the matching arrow colour.
    WinEnableWindow(s.entry, LONGFROMMP(mp1) ? TRUE : FALSE);
    WinInvalidateRect(s.hwnd, nullptr, FALSE);
    return nullptr;
}

MRESULT sp_on_destroy(const SpinButtonState& s) {
    // The state is deleted after WM_DESTROY, so the repeat timer must not go on ticking for this
    // window.
    WinStopTimer(WinQueryAnchorBlock(s.hwnd), s.hwnd, kSpinRepeatTimer);
    return nullptr;
}

MRESULT dispatch(SpinButtonState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: return sp_on_paint(s);
    case WM_SIZE: place_entry(s); return nullptr;
    case WM_SETFOCUS:
        // On gaining the focus the spin button hands it to the entry field, where the typing
        // happens.
        if (SHORT1FROMMP(mp2))
            WinSetFocus(HWND_DESKTOP, s.entry);
        return nullptr;
    case WM_CONTROL: return sp_on_control(s, mp1, mp2);
    case WM_CHAR: return sp_on_char(s, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return sp_on_button_down(s, mp1);
    case WM_MOUSEMOVE: return sp_on_mouse_move(s, mp1, mp2);
    case WM_BUTTON1UP: return sp_on_button_up(s);
    case WM_TIMER: return sp_on_timer(s, mp1);
    case WM_ENABLE: return sp_on_enable(s, mp1);
    case WM_DESTROY: return sp_on_destroy(s);
    case WM_QUERYDLGCODE: return MRFROMLONG(LONG(DLGC_SPINBUTTON));
    case SPBM_SETLIMITS: return sp_set_limits(s, mp1, mp2);
    case SPBM_QUERYLIMITS: return sp_query_limits(s, mp1, mp2);
    case SPBM_SETCURRENTVALUE: return sp_set_current_value(s, mp1);
    case SPBM_QUERYVALUE: return sp_query_value(s, mp1, mp2);
    case SPBM_SETTEXTLIMIT: return WinSendMsg(s.entry, EM_SETTEXTLIMIT, mp1, nullptr);
    case SPBM_SPINUP: return sp_spin(s, mp1, 1);
    case SPBM_SPINDOWN: return sp_spin(s, mp1, -1);
    case SPBM_SETARRAY: return sp_set_array(s, mp1, mp2);
    default: return WinDefWindowProc(s.hwnd, msg, mp1, mp2);
    }
}

} // namespace

// Compares texts, not values: a field holding "05" for the value 5 is rewritten as "5", while one
// that already matches is left untouched.
void show_value(SpinButtonState& s) {
    const std::string text = s.model.text();
    if (entry_text(s) != text)
        WinSetWindowText(s.entry, text.c_str());
}

// Takes over a valid typed value first, so that stepping starts from what the user sees. With
// limits 0 to 10, a current value of 3 and "7" typed, one step up gives 8; with "99" typed the
// text is ignored and the step gives 4.
void step(SpinButtonState& s, long long steps) {
    if (const auto typed = s.model.parse(entry_text(s)); typed && typed->valid)
        s.model.set_value(typed->value);
    s.model.spin(steps);
    show_value(s);
}

MRESULT EXPENTRY spin_button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // WM_CREATE is what makes the state, so it is handled before the lookup. Messages that find no
    // state get the default processing.
    if (msg == WM_CREATE)
        return sp_on_create(hwnd, static_cast<const CREATESTRUCT*>(mp2));
    SpinButtonState* s = state_of(hwnd);
    return s ? dispatch(*s, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace pm::controls
