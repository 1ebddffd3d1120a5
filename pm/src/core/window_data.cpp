// Per-window data at the API: window words, the procedure, text, enabled state, class name.
#include "core/api.h"
#include "core/control_state.h"
#include "core/message_queue.h"
#include "core/window_class.h"
#include "core/window_table.h"
#include "core/wm.h"
#include "host/host.h"

#include <algorithm>
#include <cstring>

using namespace pm;

namespace {

// The bytes [index, index + size) of the user's words, or nullptr (PMERR_INVALID_WINDOW_WORD).
BYTE* user_bytes(Window& w, LONG index, std::size_t size) {
    // The sign is tested before the cast, which would turn a negative index into a huge offset.
    // With 12 bytes of words, a 4-byte value fits at index 8 but not at 9.
    if (index < 0 || static_cast<std::size_t>(index) + size > w.words.size())
        return api::fail(PMERR_INVALID_WINDOW_WORD, nullptr);
    return w.words.data() + index;
}

template <class T>
BOOL store(HWND hwnd, LONG index, T value) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    BYTE* at = user_bytes(*w, index, sizeof(T));
    if (!at)
        return FALSE;
    // Copied bytewise because the caller's index need not be aligned for T.
    std::memcpy(at, &value, sizeof(T));
    return TRUE;
}

// A failed read gives zero, just as a stored zero does; only the error set on the way tells them
// apart.
template <class T>
T load(HWND hwnd, LONG index) {
    Window* w = api::window(hwnd);
    if (!w)
        return T{};
    const BYTE* at = user_bytes(*w, index, sizeof(T));
    T value{};
    if (at)
        std::memcpy(&value, at, sizeof(T));
    return value;
}

// cchText carries the buffer size in and the text length out, so a window procedure that answers
// TRUE must have set it. A refused message counts as length 0.
ULONG query_text_params(Window& w, ULONG status, ULONG cch, PSZ buffer) {
    WNDPARAMS wp{};
    wp.fsStatus = status;
    wp.cchText = cch;
    wp.pszText = buffer;
    if (!wm::send(w, WM_QUERYWINDOWPARAMS, &wp))
        return 0;
    return wp.cchText;
}

} // namespace

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
    // The style lives in its own field, not in the words. This replaces all its bits and sends no
    // message, unlike WinEnableWindow, which sends WM_ENABLE.
    if (index == QWL_STYLE) {
        Window* w = api::window(hwnd);
        if (w)
            w->style = ul;
        return w ? TRUE : FALSE;
    }
    return store(hwnd, index, ul);
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    if (index == QWL_STYLE || index == QWL_HMQ) {
        Window* w = api::window(hwnd);
        if (!w)
            return 0;
        // There is one queue for the whole system, so every window reports the same handle.
        return index == QWL_STYLE ? w->style : wm::sys().queue().handle();
    }
    return load<ULONG>(hwnd, index);
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
    if (index == QWS_ID) {
        Window* w = api::window(hwnd);
        if (w)
            w->id = us;
        return w ? TRUE : FALSE;
    }
    return store(hwnd, index, us);
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    Window* w = api::window(hwnd);
    if (!w)
        return 0;
    // The casts below keep the low 16 bits, so a restore position of -10 reads as 65526 and the
    // caller must take it as signed.
    const Rect& r = w->restore_rect;
    switch (index) {
    case QWS_ID: return w->id;
    case QWS_XRESTORE: return static_cast<USHORT>(r.x0);
    case QWS_YRESTORE: return static_cast<USHORT>(r.y0);
    case QWS_CXRESTORE: return static_cast<USHORT>(r.width());
    case QWS_CYRESTORE: return static_cast<USHORT>(r.height());
    default: return load<USHORT>(hwnd, index);
    }
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
    // Goes through WinSubclassWindow so that its checks on the window and on a null procedure hold
    // here too.
    if (index == QWP_PFNWP)
        return WinSubclassWindow(hwnd, reinterpret_cast<PFNWP>(p)) ? TRUE : FALSE;
    return store(hwnd, index, p);
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
    if (index == QWP_PFNWP) {
        Window* w = api::window(hwnd);
        return w ? reinterpret_cast<PVOID>(w->proc) : nullptr;
    }
    return load<PVOID>(hwnd, index);
}

BOOL WinSetWindowBits(HWND hwnd, LONG index, ULONG flData, ULONG flMask) {
    Window* w = api::window(hwnd);
    if (!w)
        return FALSE;
    const ULONG old = WinQueryWindowULong(hwnd, index);
    // Bits outside the mask keep their old value: old 0x0F, data 0xF0 and mask 0x3C give 0x03 |
    // 0x30 = 0x33. QWL_STYLE works as well, since both calls route it to the style field.
    return WinSetWindowULong(hwnd, index, (old & ~flMask) | (flData & flMask));
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
    Window* w = api::ordinary_window(hwnd);
    if (!w)
        return nullptr;
    if (!pfnwp)
        return api::fail(PMERR_INVALID_PARAMETER, nullptr);
    // The caller needs the previous procedure to pass on messages it does not handle itself.
    return std::exchange(w->proc, pfnwp);
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
    Window* w = api::ordinary_window(hwnd);
    if (!w)
        return FALSE;
    // A local copy gives the message a writable, terminated buffer, and a null pointer becomes the
    // empty text.
    std::string text = pszText ? pszText : "";
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    wp.cchText = static_cast<ULONG>(text.size());
    wp.pszText = text.data();
    wm::DispatchScope scope;
    if (!wm::send(*w, WM_SETWINDOWPARAMS, &wp))
        return FALSE;
    // The procedure may have destroyed the window while handling the message, so the handle is
    // looked up again before the record is used. The host hears of the title only after the
    // procedure accepted the text.
    if ((w = wm::find(hwnd)) && wm::is_top_level(*w))
        wm::sys().host().window_title(hwnd, text);
    return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
    Window* w = api::window(hwnd);
    if (!w)
        return 0;
    if (cchBufferMax <= 0 || !pchBuffer)
        return api::fail(PMERR_INVALID_PARAMETER, 0);
    // Leaves an empty string for the caller if the procedure refuses the query or writes nothing.
    pchBuffer[0] = '\0';
    wm::DispatchScope scope;
    return static_cast<LONG>(
        query_text_params(*w, WPM_TEXT, static_cast<ULONG>(cchBufferMax), pchBuffer));
}

LONG WinQueryWindowTextLength(HWND hwnd) {
    Window* w = api::window(hwnd);
    if (!w)
        return 0;
    wm::DispatchScope scope;
    return static_cast<LONG>(query_text_params(*w, WPM_CCHTEXT, 0, nullptr));
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
    Window* w = api::ordinary_window(hwnd);
    if (!w)
        return FALSE;
    const bool was_enabled = w->enabled_flag();
    // Any nonzero fEnable counts as TRUE. A window already in the wanted state gets no WM_ENABLE,
    // and the call still succeeds.
    if (was_enabled == (fEnable != FALSE))
        return TRUE;
    // The style changes before the message goes out, so a procedure handling WM_ENABLE already
    // sees the new state.
    if (fEnable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    wm::DispatchScope scope;
    wm::send(*w, WM_ENABLE, MPFROMLONG(fEnable ? TRUE : FALSE));
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
    Window* w = api::window(hwnd);
    return w && w->enabled_flag() ? TRUE : FALSE;
}

LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch) {
    Window* w = api::ordinary_window(hwnd);
    if (!w)
        return 0;
    if (cchMax <= 0 || !pch)
        return api::fail(PMERR_INVALID_PARAMETER, 0);
    const std::string& name = w->window_class->name;
    // One byte is kept for the terminator; cchMax is at least 1 here, so the subtraction cannot go
    // negative. A six-letter name with cchMax 5 is cut to four letters and returns 4.
    const auto n = std::min<std::size_t>(name.size(), static_cast<std::size_t>(cchMax - 1));
    std::memcpy(pch, name.data(), n);
    pch[n] = '\0';
    return static_cast<LONG>(n);
}

namespace pm {

// The window keeps ownership of the state. nullptr can mean no system, no such window or no state
// set.
ControlState* control_state(HWND hwnd) {
    Core* s = Core::current();
    Window* w = s ? s->windows().find(hwnd) : nullptr;
    return w ? w->control.get() : nullptr;
}

// Takes ownership either way: on success the window's former state is destroyed, so pointers got
// from control_state before are no longer valid; on failure the new state is destroyed on return.
bool set_control_state(HWND hwnd, std::unique_ptr<ControlState> state) {
    Core* s = Core::current();
    Window* w = s ? s->windows().find(hwnd) : nullptr;
    if (!w)
        return false;
    w->control = std::move(state);
    return true;
}

} // namespace pm
