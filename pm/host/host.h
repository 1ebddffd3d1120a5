// The one narrow interface between pm and the outside world: screen, clock, input, clipboard.
#pragma once

#include "base/clipboard_write_kind.h"
#include "base/desktop_text_form.h"
#include "base/geometry.h"
#include "base/outgoing_text.h"
#include "base/shared_text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace pm {

// Milliseconds on a monotonic clock that starts at an arbitrary point.
using Millis = std::uint64_t;
inline constexpr Millis kNoDeadline = ~Millis{0};

// pm takes a press as the second of a double click when it comes this soon after the last one
// and this near it (desktop pixels); a host that hands presses elsewhere keeps such a second
// press for pm.
inline constexpr Millis kDoubleClickTime = 500;
inline constexpr int kClickSlop = 4;

// A top-level window (a child of the desktop) as the host sees it: pm's HWND value, stable for
// the window's life, never reused while the host may still hold it.
using TopLevelId = std::uint32_t;

// 32-bit pixels 0x00RRGGBB, rows from the top, `stride` pixels from one row to the next.
struct PixelsView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Held modifier keys at the time of an input event.
enum class Modifiers : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };
constexpr Modifiers operator|(Modifiers a, Modifiers b) {
    return Modifiers(unsigned(a) | unsigned(b));
}
constexpr bool has(Modifiers set, Modifiers m) {
    return (unsigned(set) & unsigned(m)) != 0;
}

enum class KeyAction { Press, Repeat, Release };
// HandedOver: a press that the host gave to the window manager (the start of a drag of a
// frame's title bar); pm sends no message for it, and the window manager takes its release, but
// a press that follows it may be the second of a double click.
enum class ButtonAction { Press, Release, HandedOver };
enum class MouseButton { Left = 1, Right = 2, Middle = 3 };

// A key went down, auto-repeated or went up. `vk` is a VK_ code of pmwin.h or 0 for a key that
// only makes a character; `scan` is the hardware scan code (0 when unknown); `text` is the
// character the key makes as UTF-8, empty for keys without one (and on release).
struct KeyEvent {
    int vk = 0;
    int scan = 0;
    Modifiers modifiers = Modifiers::None;
    KeyAction action = KeyAction::Press;
    std::string text;
};

// Characters that arrive without a key of their own (an input method, a compose sequence).
struct TextEvent {
    std::string utf8;
};

// Mouse positions are desktop coordinates as pm uses them: origin at the lower left of the
// screen, y growing up. Only the host converts from its own convention.
struct MouseMoveEvent {
    Point pos;
    Modifiers modifiers = Modifiers::None;
};
struct MouseButtonEvent {
    Point pos;
    MouseButton button = MouseButton::Left;
    ButtonAction action = ButtonAction::Press;
    Modifiers modifiers = Modifiers::None;
};
// `delta` in notches: positive away from the user.
struct MouseWheelEvent {
    Point pos;
    int delta = 0;
    Modifiers modifiers = Modifiers::None;
};

// The user asked the host to close a top-level window (its close box, the window manager).
struct CloseRequestEvent {
    TopLevelId window = 0;
};
// The host moved or sized a top-level window on its own; `rect` is in desktop coordinates.
struct HostMoveEvent {
    TopLevelId window = 0;
    Rect rect;
};
// Another program changed the desktop clipboard. The host has already fetched the text; null =
// no text there. It is the host's own buffer, shared rather than copied: it may be tens of
// megabytes. The host never reports the echo of our own set_clipboard_text.
// `automatic_write`: the new clipboard carries the automatic-write marker of another program of
// ours.
struct ClipboardChangedEvent {
    SharedText text;
    DesktopTextForm form = DesktopTextForm::AsFetched;
    bool automatic_write = false;
};

// The user made another program's window active (`active` false) or one of ours (true), by a
// click or the window manager's keys, not by a call of pm's.
struct ActivationEvent {
    TopLevelId window = 0;
    bool active = false;
};
// The window manager minimised a top-level window (its title bar button, a key of its own).
struct MinimizeEvent {
    TopLevelId window = 0;
};
// The window manager maximised a top-level window (a key of its own, tiling), or gave it back
// its normal state (from minimised or maximised); its new place comes as a HostMoveEvent.
struct MaximizeEvent {
    TopLevelId window = 0;
};
struct RestoreEvent {
    TopLevelId window = 0;
};

using HostEvent =
    std::variant<KeyEvent, TextEvent, MouseMoveEvent, MouseButtonEvent, MouseWheelEvent,
                 CloseRequestEvent, HostMoveEvent, ClipboardChangedEvent, ActivationEvent,
                 MinimizeEvent, MaximizeEvent, RestoreEvent>;

// Pointer shapes pm asks the host to show (the system pointers of pmwin.h).
enum class PointerShape { Arrow, Text, Wait, SizeWE, SizeNS, SizeNWSE, SizeNESW, Move, Illegal };

enum class Visibility { Hidden, Shown };

enum class TaskList { Absent, Listed };

// A top-level window's state as the desktop is to show it: a window manager shows it in its
// own way.
enum class DesktopState { Normal, Minimized, Maximized };

// The parts of a frame window by which a window manager moves and sizes it, so that the
// desktop's own moves, sizes and tiling work the frame as its title bar and border do: in
// window coordinates (y up, origin at the window's lower left); the sizes it may take.
struct FrameParts {
    Rect title_bar;        // empty: none, or one that does not move the window
    int sizing_border = 0; // 0: the window is not sized by its border (now)
    bool sizable = false;  // the window may be sized, in any state
    Size min_size;
    Size max_size;
};

// What a top-level window is to the desktop, which decides how the desktop treats it.
enum class WindowRole {
    Normal,      // a frame or any other window: placed, stacked and activated as usual
    Menu,        // a pull-down or pop-up menu: override-redirect; it has the pointer and the
                 // keyboard while it is up, and pm closes it when the user clicks elsewhere
    Dialog,      // transient for its owner (kept above it), never in the task list
    ModalDialog, // a Dialog that also keeps its owner from input while it is up
};

// The host: one per System, used only on pm's thread. A host never calls a window procedure
// or any PM API: it answers pm's calls and hands events over when pm asks for them.
class Host {
public:
    virtual ~Host() = default;

    // The desktop's size in pixels; constant while windows exist.
    virtual Size screen_size() const = 0;
    // The part of the desktop that a maximised window fills: the screen less the desktop's
    // panels, in desktop coordinates.
    virtual Rect work_area() const {
        const Size screen = screen_size();
        return {0, 0, screen.width, screen.height};
    }
    // Dots per inch of the display, for point sizes; 96 unless the host knows better.
    virtual int dpi() const { return 96; }
    // The current time in ms, monotonic, never going back.
    virtual Millis now() const = 0;

    // The next pending event, or nullopt at once when there is none.
    virtual std::optional<HostEvent> poll_event() = 0;
    // Blocks until an event arrives (returned) or now() reaches `deadline` (nullopt);
    // kNoDeadline waits for an event only. pm calls this only when it has nothing to do.
    // A host may return nullopt early; pm then re-checks its timers and calls again.
    virtual std::optional<HostEvent> wait_event(Millis deadline) = 0;
    // pm's last words when the display has gone: the host calls `handler` on pm's thread, from
    // inside whichever of its calls found the connection dead, with one line saying what
    // happened. The handler never returns (the host cannot go on) and never calls this host
    // again. A host that cannot lose its display ignores this.
    using DisplayLostHandler = void (*)(const std::string& what);
    virtual void on_display_lost(DisplayLostHandler /*handler*/) {}
    // From now on wait_event also returns when `fd` becomes readable, as it does when a
    // signal to end the program has arrived (a signal handler writes to it; pm reads it). A
    // host whose wait never blocks for real may ignore this.
    virtual void wake_on_readable(int /*fd*/) {}

    // Top-level windows. pm calls created() before any other call for that id and destroyed()
    // last; rects are in desktop coordinates; a window starts hidden with an empty title.
    virtual void window_created(TopLevelId id, Rect rect) = 0;
    virtual void window_destroyed(TopLevelId id) = 0;
    virtual void window_moved(TopLevelId id, Rect rect) = 0;
    virtual void window_shown(TopLevelId id, Visibility visibility) = 0;
    // The stacking of all top-level windows, topmost first, and the active one (0 for none).
    virtual void window_order(std::span<const TopLevelId> top_first, TopLevelId active) = 0;
    virtual void window_title(TopLevelId id, std::string_view utf8) = 0;
    virtual void window_icon(TopLevelId id, PixelsView icon) = 0;
    // Whether the window has an entry in the desktop's task list (a taskbar button with its
    // title and icon). Windows start without one; a host without a task list ignores this.
    virtual void window_task_list(TopLevelId, TaskList) {}
    // The window's role and the top-level window it belongs to (0 for none). Told once after
    // window_created (Normal) and again whenever pm changes it, best before it is first shown.
    virtual void window_role(TopLevelId id, WindowRole role, TopLevelId owner) = 0;
    // A window's state and, for a frame, its parts; a host without a window manager that
    // moves, sizes or maximises windows ignores them.
    virtual void window_state(TopLevelId, DesktopState) {}
    virtual void window_frame(TopLevelId, const FrameParts&) {}
    virtual void set_pointer(PointerShape shape) = 0;

    // New pixels of a top-level window's surface. `damaged` (surface coordinates, rows from the
    // top) says which parts changed since the last present; the view is valid during the call
    // only, so a host that keeps the picture copies what it needs.
    virtual void present(TopLevelId id, PixelsView pixels, std::span<const Rect> damaged) = 0;

    // Our clipboard text changed: put its desktop_form() on the desktop clipboard (UTF-8, LF line
    // ends, may hold NULs), with the automatic-write marker when `kind` is Automatic. Its echo
    // must not come back as a ClipboardChangedEvent. The text is CF_TEXT itself, shared, not
    // copied (it may be hundreds of megabytes): a host that serves from another thread makes
    // the desktop's form there and lets go of the text there.
    virtual void set_clipboard_text(OutgoingText text, ClipboardWriteKind kind) = 0;
};

} // namespace pm
