// Turning the host's input events into PM's input messages for the right window.
#include "core/input.h"

#include "base/utf8.h"
#include "core/focus.h"
#include "core/input_state.h"
#include "core/wm.h"
#include "pm/pmwin.h"

#include <cstdlib>

namespace pm::wm {

namespace {

// Turns one host event into PM messages appended to `out`. translate_input picks the translator by
// the event's type; keys and text go to the window key_target finds, mouse events to the one
// mouse_target finds, and an event without a target gives no message. A ButtonTrack per button,
// kept in the shared InputState, links presses and releases so that they become double clicks and
// clicks. A button press also activates the target's top-level window, which sends messages at
// once, before the press itself is appended.
InputState& input() {
    return sys().input();
}

USHORT kc_modifiers(Modifiers m) {
    USHORT fs = 0;
    if (has(m, Modifiers::Shift))
        fs |= KC_SHIFT;
    if (has(m, Modifiers::Ctrl))
        fs |= KC_CTRL;
    if (has(m, Modifiers::Alt))
        fs |= KC_ALT;
    return fs;
}

// The UTF-16 units of the text's code points: a character past U+FFFF becomes a surrogate
// pair, since WM_CHAR has 16 bits for it.
std::vector<USHORT> utf16_units(std::string_view text) {
    std::vector<USHORT> out;
    while (!text.empty()) {
        const utf8::Decoded d = utf8::decode(text);
        text.remove_prefix(d.length);
        const char32_t cp = d.code_point;
        if (cp > 0xFFFF) {
            // For U+1F600 the offset is 0xF600: its upper bits, 0x3D, give 0xD83D and its lower
            // ten, 0x200, give 0xDE00.
            out.push_back(static_cast<USHORT>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<USHORT>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<USHORT>(cp));
        }
    }
    return out;
}

// Falls back to the active window when there is no focus window or its handle is stale, so that
// keys still arrive somewhere.
HWND key_target() {
    InputState& in = input();
    if (in.focus && find(in.focus))
        return in.focus;
    return in.active && find(in.active) ? in.active : NULLHANDLE;
}

MPARAM char_mp1(USHORT fs, int scan) {
    // The flags fill the low word; the high word holds a repeat count of 1 in its low byte and the
    // scan code above it. Scan code 0x1E makes that word 0x1E01.
    return MPFROMLONG(static_cast<LONG>(MAKEULONG(fs, MAKEUSHORT(1, scan & 0xFF))));
}

void translate_key(const KeyEvent& e, std::deque<QMSG>& out) {
    const HWND target = key_target();
    if (!target)
        return;
    USHORT fs = kc_modifiers(e.modifiers);
    if (e.scan)
        fs |= KC_SCANCODE;
    if (e.vk)
        fs |= KC_VIRTUALKEY;
    if (e.action == KeyAction::Release)
        fs |= KC_KEYUP | KC_PREVDOWN;
    if (e.action == KeyAction::Repeat)
        fs |= KC_PREVDOWN;
    // Shift+F10 asks for the context menu from the keyboard, in place of the key itself.
    const bool context_key =
        e.vk == VK_F10 && e.action != KeyAction::Release && e.modifiers == Modifiers::Shift;
    if (context_key) {
        out.push_back(
            queue_message(target, WM_CONTEXTMENU, MPFROM2SHORT(0, 0), MPFROM2SHORT(0, FALSE)));
        return;
    }
    const std::vector<USHORT> units =
        e.action == KeyAction::Release ? std::vector<USHORT>{} : utf16_units(e.text);
    const USHORT first = units.empty() ? 0 : units.front();
    // The first character travels with the key itself. A key without text, and each release, goes
    // out without KC_CHAR and with character 0.
    out.push_back(queue_message(target, WM_CHAR,
                                char_mp1(units.empty() ? fs : fs | KC_CHAR, e.scan),
                                MPFROM2SHORT(first, e.vk)));
    // Further units carry neither scan code nor virtual key, or one key press would look like
    // several. A key with the text "ab" gives the key with 'a', then a bare 'b'.
    for (std::size_t i = 1; i < units.size(); ++i)
        out.push_back(queue_message(target, WM_CHAR,
                                    char_mp1(KC_CHAR | kc_modifiers(e.modifiers), 0),
                                    MPFROM2SHORT(units[i], 0)));
}

void translate_text(const TextEvent& e, std::deque<QMSG>& out) {
    const HWND target = key_target();
    if (!target)
        return;
    for (USHORT unit : utf16_units(e.utf8))
        out.push_back(queue_message(target, WM_CHAR, char_mp1(KC_CHAR, 0), MPFROM2SHORT(unit, 0)));
}

// The window that gets a mouse event at desktop point p, or NULLHANDLE (over the desktop, or
// over a disabled window, which takes no mouse input).
HWND mouse_target(Point p) {
    InputState& in = input();
    // Capture comes before the hit test and the enabled test: the capturing window gets the mouse
    // wherever the pointer is.
    if (in.capture && find(in.capture))
        return in.capture;
    POINTL ptl{p.x, p.y};
    const HWND under = WinWindowFromPoint(HWND_DESKTOP, &ptl, TRUE);
    Window* w = under ? find(under) : nullptr;
    if (!w || is_desktop(*w) || !is_input_enabled(*w))
        return NULLHANDLE;
    return under;
}

MPARAM window_point(HWND hwnd, Point desktop_pos) {
    Window* w = find(hwnd);
    const Point o = w ? desktop_origin(*w) : Point{};
    // With capture the point may lie outside the window and be negative: origin (100, 50) and
    // pointer (90, 60) give (-10, 10).
    return MPFROM2SHORT(desktop_pos.x - o.x, desktop_pos.y - o.y);
}

MPARAM mouse_mp2(Modifiers m) {
    return MPFROM2SHORT(HT_NORMAL, kc_modifiers(m));
}

struct ButtonMessages {
    ULONG down, up, dblclk, click;
};
// Indexed by the MouseButton value less one, as are the tracks in InputState, so the rows must
// keep that enumeration's order.
constexpr ButtonMessages kButtonMessages[3] = {
    {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1DBLCLK, WM_BUTTON1CLICK},
    {WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2DBLCLK, WM_BUTTON2CLICK},
    {WM_BUTTON3DOWN, WM_BUTTON3UP, WM_BUTTON3DBLCLK, WM_BUTTON3CLICK},
};

bool near(Point a, Point b) {
    return std::abs(a.x - b.x) <= kClickSlop && std::abs(a.y - b.y) <= kClickSlop;
}

void activate_for_click(HWND target) {
    Window* w = find(target);
    Window* top = w ? top_level_of(*w) : nullptr;
    // The focus goes to the window that top-level window remembers, not to the one clicked.
    // Nothing is done when it is already active.
    if (top && input().active != top->handle)
        set_active(top->handle);
}

void translate_button(const MouseButtonEvent& e, std::deque<QMSG>& out) {
    input().pointer = e.pos;
    const auto index = static_cast<std::size_t>(e.button) - 1;
    ButtonTrack& track = input().buttons[index];
    const ButtonMessages& names = kButtonMessages[index];
    const HWND target = mouse_target(e.pos);
    // Read before the activation below, so time spent in window procedures there does not count
    // towards the double-click time.
    const Millis now = sys().host().now();
    if (e.action == ButtonAction::HandedOver) {
        // Recorded as a past press that is no longer down: a release that follows makes no click,
        // but a quick press at the same place can still become a double click.
        track = {.down = false,
                 .down_window = target,
                 .down_pos = e.pos,
                 .press_time = now,
                 .has_pressed = target != NULLHANDLE,
                 .press_was_double = false};
        return;
    }
    if (e.action == ButtonAction::Press) {
        if (!target)
            return;
        activate_for_click(target);
        // A press that was itself a double click cannot start another one: four quick presses give
        // down, double click, down, double click.
        const bool is_double = track.has_pressed && track.down_window == target &&
                               now - track.press_time <= kDoubleClickTime &&
                               near(track.down_pos, e.pos) && !track.press_was_double;
        track = {.down = true,
                 .down_window = target,
                 .down_pos = e.pos,
                 .press_time = now,
                 .has_pressed = true,
                 .press_was_double = is_double};
        out.push_back(queue_message(target, is_double ? names.dblclk : names.down,
                                    window_point(target, e.pos), mouse_mp2(e.modifiers)));
        return;
    }
    const bool was_down = track.down;
    // Cleared even when nothing is under the pointer, so that a later release cannot complete this
    // press as a click.
    track.down = false;
    if (!target)
        return;
    out.push_back(
        queue_message(target, names.up, window_point(target, e.pos), mouse_mp2(e.modifiers)));
    // A click needs press and release in the same window and close together. The release that ends
    // a double click gives only the up message, and so no context menu either.
    if (!was_down || track.down_window != target || !near(track.down_pos, e.pos) ||
        track.press_was_double)
        return;
    out.push_back(
        queue_message(target, names.click, window_point(target, e.pos), mouse_mp2(e.modifiers)));
    if (e.button == MouseButton::Right)
        out.push_back(queue_message(target, WM_CONTEXTMENU, window_point(target, e.pos),
                                    MPFROM2SHORT(0, TRUE)));
}

void translate_move(const MouseMoveEvent& e, std::deque<QMSG>& out) {
    // Stored even when no window takes the move, because WinQueryPointerPos answers from it.
    input().pointer = e.pos;
    if (const HWND target = mouse_target(e.pos))
        out.push_back(queue_message(target, WM_MOUSEMOVE, window_point(target, e.pos),
                                    mouse_mp2(e.modifiers)));
}

void translate_wheel(const MouseWheelEvent& e, std::deque<QMSG>& out) {
    input().pointer = e.pos;
    if (const HWND target = mouse_target(e.pos))
        out.push_back(queue_message(target, WM_MOUSEWHEEL, window_point(target, e.pos),
                                    MPFROM2SHORT(e.delta, kc_modifiers(e.modifiers))));
}

} // namespace

// Names the same five event types that translate_input handles; a new input type has to be added
// to both, since translate_input ignores what it does not know.
bool is_input_event(const HostEvent& event) {
    return std::holds_alternative<KeyEvent>(event) || std::holds_alternative<TextEvent>(event) ||
           std::holds_alternative<MouseMoveEvent>(event) ||
           std::holds_alternative<MouseButtonEvent>(event) ||
           std::holds_alternative<MouseWheelEvent>(event);
}

void translate_input(const HostEvent& event, std::deque<QMSG>& out) {
    // Activation on a press runs window procedures that may destroy windows; the scope keeps their
    // records until the whole event is translated.
    DispatchScope scope;
    if (auto* key = std::get_if<KeyEvent>(&event))
        translate_key(*key, out);
    else if (auto* text = std::get_if<TextEvent>(&event))
        translate_text(*text, out);
    else if (auto* move = std::get_if<MouseMoveEvent>(&event))
        translate_move(*move, out);
    else if (auto* button = std::get_if<MouseButtonEvent>(&event))
        translate_button(*button, out);
    else if (auto* wheel = std::get_if<MouseWheelEvent>(&event))
        translate_wheel(*wheel, out);
}

} // namespace pm::wm
