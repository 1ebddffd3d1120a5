// The headless host: a virtual screen, a virtual clock, scripted input and a desktop clipboard
// that a test writes to as another program would. A complete host, not a mock.
#pragma once

#include "host/host.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pm {

// Thrown when the program would wait for input and the test has no idle step left: a test
// fails loudly instead of hanging.
class HeadlessStall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessHost : public Host {
public:
    // What the host knows of one top-level window.
    struct Window {
        Rect rect; // desktop coordinates, y up
        bool shown = false;
        std::string title;
        TaskList task_list = TaskList::Absent;
        WindowRole role = WindowRole::Normal;
        TopLevelId owner = 0; // as told with the role
        Size icon;            // of the last icon given, 0 x 0 for none
        int width = 0;        // of the last presented pixels
        int height = 0;
        std::vector<std::uint32_t> pixels; // last presented, rows from the top
        int presents = 0;
    };

    explicit HeadlessHost(Size screen = {1024, 768});

    // --- Host ---------------------------------------------------------------------------
    Size screen_size() const override { return screen_; }
    Millis now() const override { return now_; }
    std::optional<HostEvent> poll_event() override;
    // Never sleeps: with no event queued it runs the next idle step and returns what that
    // step queued; with no step left it throws HeadlessStall.
    std::optional<HostEvent> wait_event(Millis deadline) override;
    void window_created(TopLevelId id, Rect rect) override;
    void window_destroyed(TopLevelId id) override;
    void window_moved(TopLevelId id, Rect rect) override;
    void window_shown(TopLevelId id, Visibility visibility) override;
    void window_order(std::span<const TopLevelId> top_first, TopLevelId active) override;
    void window_title(TopLevelId id, std::string_view utf8) override;
    void window_icon(TopLevelId id, PixelsView icon) override;
    void window_task_list(TopLevelId id, TaskList entry) override;
    void window_role(TopLevelId id, WindowRole role, TopLevelId owner) override;
    void set_pointer(PointerShape shape) override { pointer_ = shape; }
    void present(TopLevelId id, PixelsView pixels, std::span<const Rect> damaged) override;
    void set_clipboard_text(OutgoingText text, ClipboardWriteKind kind) override;

    // --- time ---------------------------------------------------------------------------
    void advance(Millis ms) { now_ += ms; }

    // --- keyboard -----------------------------------------------------------------------
    void press_key(int vk, Modifiers mods = Modifiers::None, std::string text = {}, int scan = 0);
    void repeat_key(int vk, Modifiers mods = Modifiers::None, std::string text = {}, int scan = 0);
    void release_key(int vk, Modifiers mods = Modifiers::None, int scan = 0);
    // Press and release.
    void key(int vk, Modifiers mods = Modifiers::None, std::string text = {});
    // Each character as the key that makes it: a press carrying the character, then a release
    // (VK_SPACE, VK_NEWLINE and VK_TAB for those characters, no virtual key for the rest).
    void type(std::string_view utf8, Modifiers mods = Modifiers::None);
    // Characters without keys (an input method).
    void text(std::string utf8);

    // --- mouse (desktop coordinates, y up) ----------------------------------------------
    void move_mouse(Point to, Modifiers mods = Modifiers::None);
    void press_button(MouseButton b = MouseButton::Left, Modifiers mods = Modifiers::None);
    void release_button(MouseButton b = MouseButton::Left, Modifiers mods = Modifiers::None);
    void click(Point at, MouseButton b = MouseButton::Left, Modifiers mods = Modifiers::None);
    void double_click(Point at, MouseButton b = MouseButton::Left);
    // Press at `from`, move in `steps` equal steps, release at `to`.
    void drag(Point from, Point to, MouseButton b = MouseButton::Left, int steps = 4);
    void wheel(Point at, int notches);
    Point mouse() const { return mouse_; }

    // --- the user and the window manager acting on top-level windows ---------------------
    void request_close(TopLevelId id);
    void move_window(TopLevelId id, Rect rect);
    // The user activates another program's window (active false) or this one (true).
    void activate_window(TopLevelId id, bool active);
    void minimize_window(TopLevelId id);

    // --- the desktop clipboard, as another program sees it -------------------------------
    // Another program puts text there (nullopt: it empties it); pm hears of it as a change.
    // Automatic: that program is another of ours, and its write carries the automatic-write
    // marker.
    void set_desktop_clipboard(std::optional<std::string> utf8,
                               ClipboardWriteKind kind = ClipboardWriteKind::Ordinary);
    const std::optional<std::string>& desktop_clipboard() const { return clipboard_; }
    // Whether what the desktop clipboard holds now carries the marker.
    ClipboardWriteKind desktop_clipboard_kind() const { return clipboard_kind_; }
    // How many times pm wrote to the desktop clipboard, and the kind of each write, oldest first.
    int clipboard_writes() const { return static_cast<int>(write_kinds_.size()); }
    const std::vector<ClipboardWriteKind>& clipboard_write_kinds() const { return write_kinds_; }

    // --- the screen ---------------------------------------------------------------------
    const Window* window(TopLevelId id) const;
    const std::vector<TopLevelId>& windows_top_first() const { return order_; }
    TopLevelId active_window() const { return active_; }
    PointerShape pointer() const { return pointer_; }
    // The desktop as the user would see it: the last pixels of every shown window at its
    // position, topmost last, over `background`. Rows from the top, screen width per row.
    std::vector<std::uint32_t> compose_screen(std::uint32_t background = 0x008080) const;

    // --- driving a program's own main loop ---------------------------------------------
    // Steps run one at a time, each when the program would block waiting for input.
    void when_idle(std::function<void()> step) { idle_steps_.push_back(std::move(step)); }
    std::size_t idle_steps_left() const { return idle_steps_.size(); }
    // Events queued and not yet taken by pm.
    std::size_t pending_events() const { return events_.size(); }

private:
    void push(HostEvent e) { events_.push_back(std::move(e)); }

    Size screen_;
    Millis now_ = 1000; // not 0, so that "time 0" is never mistaken for "no time"
    std::deque<HostEvent> events_;
    std::deque<std::function<void()>> idle_steps_;
    std::map<TopLevelId, Window> windows_;
    std::vector<TopLevelId> order_;
    TopLevelId active_ = 0;
    PointerShape pointer_ = PointerShape::Arrow;
    Point mouse_;
    std::optional<std::string> clipboard_;
    ClipboardWriteKind clipboard_kind_ = ClipboardWriteKind::Ordinary;
    std::vector<ClipboardWriteKind> write_kinds_;
};

} // namespace pm
