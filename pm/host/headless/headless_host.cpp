// The headless host: a virtual screen, a virtual clock, scripted input and a desktop clipboard
// that a test writes to as another program would. A complete host, not a mock.
#include "host/headless/headless_host.h"

#include "base/utf8.h"
#include "pm/pmwin.h"

#include <algorithm>

namespace pm {

namespace {

// The key that types a character, for the few characters that have a key of their own.
int vk_of(std::string_view ch) {
    if (ch == " ")
        return VK_SPACE;
    // Both line-end characters give the same key, one character at a time, so "\r\n" passed to
    // type() makes two VK_NEWLINE keys.
    if (ch == "\n" || ch == "\r")
        return VK_NEWLINE;
    if (ch == "\t")
        return VK_TAB;
    return 0;
}

} // namespace

HeadlessHost::HeadlessHost(Size screen) : screen_(screen) {}

std::optional<HostEvent> HeadlessHost::poll_event() {
    if (events_.empty())
        return std::nullopt;
    // The event is moved out, which leaves a hollow slot at the front, so the pop has to follow
    // before anything else reads the queue.
    HostEvent e = std::move(events_.front());
    events_.pop_front();
    return e;
}

std::optional<HostEvent> HeadlessHost::wait_event(Millis deadline) {
    // A deadline equal to now_ has already passed: the call then only polls and uses up no idle
    // step.
    if (!events_.empty() || deadline <= now_)
        return poll_event();
    if (idle_steps_.empty())
        throw HeadlessStall("headless host: the program waits for input and the test has no "
                            "idle step left");
    // The step leaves the queue before it runs. It may call when_idle or lead back into
    // wait_event, and a nested wait would otherwise start the same step again.
    auto step = std::move(idle_steps_.front());
    idle_steps_.pop_front();
    step();
    // A step that queues nothing, for example one that only advances the clock, gives nullopt
    // here, and the caller can then look at its timers.
    return poll_event();
}

void HeadlessHost::window_created(TopLevelId id, Rect rect) {
    Window w;
    w.rect = rect;
    // Assigning replaces whatever was recorded under this id, including pixels and the present
    // count. The window joins order_ only through window_order.
    windows_[id] = std::move(w);
}

void HeadlessHost::window_destroyed(TopLevelId id) {
    windows_.erase(id);
    // The id leaves the stacking list too, so windows_top_first() stops naming it without waiting
    // for the next window_order. A pointer got earlier from window(id) is dangling from here on.
    std::erase(order_, id);
    if (active_ == id)
        active_ = 0;
}

void HeadlessHost::window_moved(TopLevelId id, Rect rect) {
    // Looked up with find, because operator[] would create a window for an unknown id; such a call
    // is ignored, as in the other setters.
    if (auto it = windows_.find(id); it != windows_.end())
        it->second.rect = rect;
}

void HeadlessHost::window_shown(TopLevelId id, Visibility visibility) {
    if (auto it = windows_.find(id); it != windows_.end())
        it->second.shown = visibility == Visibility::Shown;
}

void HeadlessHost::window_order(std::span<const TopLevelId> top_first, TopLevelId active) {
    order_.assign(top_first.begin(), top_first.end());
    active_ = active;
}

void HeadlessHost::window_title(TopLevelId id, std::string_view utf8) {
    if (auto it = windows_.find(id); it != windows_.end())
        it->second.title = utf8;
}

void HeadlessHost::window_icon(TopLevelId id, PixelsView icon) {
    if (auto it = windows_.find(id); it != windows_.end())
        it->second.icon = {icon.width, icon.height};
}

void HeadlessHost::window_task_list(TopLevelId id, TaskList entry) {
    if (auto it = windows_.find(id); it != windows_.end())
        it->second.task_list = entry;
}

void HeadlessHost::window_role(TopLevelId id, WindowRole role, TopLevelId owner) {
    if (auto it = windows_.find(id); it != windows_.end()) {
        it->second.role = role;
        it->second.owner = owner;
    }
}

void HeadlessHost::present(TopLevelId id, PixelsView pixels, std::span<const Rect>) {
    auto it = windows_.find(id);
    // Without pixels the previous picture stays and the call is not counted in presents.
    if (it == windows_.end() || !pixels.pixels)
        return;
    Window& w = it->second;
    w.width = pixels.width;
    w.height = pixels.height;
    w.pixels.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
    // The whole picture is copied whatever the damage, row by row to drop the stride: with width 3
    // and stride 4, row 2 is read from index 8 and stored at index 6.
    for (int row = 0; row < pixels.height; ++row)
        std::copy_n(pixels.pixels + static_cast<std::size_t>(row) * pixels.stride, pixels.width,
                    w.pixels.begin() + static_cast<std::ptrdiff_t>(row) * pixels.width);
    ++w.presents;
}

void HeadlessHost::set_clipboard_text(OutgoingText text, ClipboardWriteKind kind) {
    clipboard_ = desktop_form(text);
    clipboard_kind_ = kind;
    write_kinds_.push_back(kind);
}

void HeadlessHost::press_key(int vk, Modifiers mods, std::string text, int scan) {
    push(KeyEvent{vk, scan, mods, KeyAction::Press, std::move(text)});
}

void HeadlessHost::repeat_key(int vk, Modifiers mods, std::string text, int scan) {
    push(KeyEvent{vk, scan, mods, KeyAction::Repeat, std::move(text)});
}

void HeadlessHost::release_key(int vk, Modifiers mods, int scan) {
    push(KeyEvent{vk, scan, mods, KeyAction::Release, {}});
}

void HeadlessHost::key(int vk, Modifiers mods, std::string text) {
    press_key(vk, mods, std::move(text));
    release_key(vk, mods);
}

void HeadlessHost::type(std::string_view utf8, Modifiers mods) {
    while (!utf8.empty()) {
        // One key per character; each invalid unit of the text is a key of its own.
        const std::string ch(utf8.substr(0, utf8::decode(utf8).length));
        utf8.remove_prefix(ch.size());
        key(vk_of(ch), mods, ch);
    }
}

void HeadlessHost::text(std::string utf8) {
    push(TextEvent{std::move(utf8)});
}

void HeadlessHost::move_mouse(Point to, Modifiers mods) {
    // The position changes when the event is queued, not when pm takes it, so button events queued
    // next carry the new place.
    mouse_ = to;
    push(MouseMoveEvent{to, mods});
}

void HeadlessHost::press_button(MouseButton b, Modifiers mods) {
    push(MouseButtonEvent{mouse_, b, ButtonAction::Press, mods});
}

void HeadlessHost::release_button(MouseButton b, Modifiers mods) {
    push(MouseButtonEvent{mouse_, b, ButtonAction::Release, mods});
}

void HeadlessHost::click(Point at, MouseButton b, Modifiers mods) {
    move_mouse(at, mods);
    press_button(b, mods);
    release_button(b, mods);
}

void HeadlessHost::double_click(Point at, MouseButton b) {
    click(at, b);
    // The second click needs no move, since mouse_ is still `at`, and nothing here advances the
    // clock between the two.
    press_button(b);
    release_button(b);
}

void HeadlessHost::drag(Point from, Point to, MouseButton b, int steps) {
    move_mouse(from);
    press_button(b);
    // With no step the loop would not run and the button would be released at `from`.
    steps = std::max(steps, 1);
    // Multiplying before dividing makes the last step land exactly on `to`: x from 10 to 20 in 4
    // steps gives 12, 15, 17, 20.
    for (int i = 1; i <= steps; ++i)
        move_mouse({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    release_button(b);
}

void HeadlessHost::wheel(Point at, int notches) {
    mouse_ = at;
    push(MouseWheelEvent{at, notches, Modifiers::None});
}

void HeadlessHost::request_close(TopLevelId id) {
    push(CloseRequestEvent{id});
}

void HeadlessHost::move_window(TopLevelId id, Rect rect) {
    // Only queues the event; the recorded rect stays as it is until window_moved is called.
    push(HostMoveEvent{id, rect});
}

void HeadlessHost::activate_window(TopLevelId id, bool active) {
    push(ActivationEvent{id, active});
}

void HeadlessHost::minimize_window(TopLevelId id) {
    push(MinimizeEvent{id});
}

void HeadlessHost::set_desktop_clipboard(std::optional<std::string> utf8, ClipboardWriteKind kind) {
    clipboard_ = utf8;
    clipboard_kind_ = kind;
    push(ClipboardChangedEvent{utf8 ? std::make_shared<const std::string>(std::move(*utf8))
                                    : nullptr,
                               DesktopTextForm::AsFetched, kind == ClipboardWriteKind::Automatic});
}

const HeadlessHost::Window* HeadlessHost::window(TopLevelId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

std::vector<std::uint32_t> HeadlessHost::compose_screen(std::uint32_t background) const {
    const int sw = screen_.width;
    const int sh = screen_.height;
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(sw) * sh, background);
    // order_ is topmost first, so going backwards paints the lowest window first and lets higher
    // ones overwrite it.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Window* w = window(*it);
        // order_ is stored as given, so an id may have no window here; one that has not presented
        // yet has nothing to paint.
        if (!w || !w->shown || w->pixels.empty())
            continue;
        // The window's top row sits at desktop y = rect.y1 - 1, screen row sh - rect.y1.
        const int top_row = sh - w->rect.y1;
        // The extent is that of the last presented pixels, not of rect, so a resized window keeps
        // its old size until the next present.
        for (int r = 0; r < w->height; ++r) {
            const int y = top_row + r;
            if (y < 0 || y >= sh)
                continue;
            for (int c = 0; c < w->width; ++c) {
                const int x = w->rect.x0 + c;
                // Windows may lie partly off the screen; without this test a column past the right
                // edge would land in the next row.
                if (x >= 0 && x < sw)
                    screen[static_cast<std::size_t>(y) * sw + x] =
                        w->pixels[static_cast<std::size_t>(r) * w->width + c];
            }
        }
    }
    return screen;
}

} // namespace pm
