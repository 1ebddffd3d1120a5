// The SDL host: pm's window calls to the desktop backend, SDL's events to pm's host events.
#include "sdl_host.h"

#include "display_scale.h"
#include "key_translation.h"
#include "sdl_video.h"
#include "separate_windows.h"
#include "virtual_desktop.h"
#include "x_display_loss.h"

#include <SDL2/SDL.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace pm::sdl {

namespace {

// Carries pm's calls to a desktop backend, and SDL's input back to pm. Calls about a window find
// its record in a shared table, store the new value there and then tell the backend, which reads
// the record; calls for an unknown id do nothing. In the other direction poll_event takes events
// from SDL's queue and translate turns each into a host event or drops it, while wait_event
// alternates polling with sleeping. SDL's video starts first, because scale, mode and geometry are
// all asked of it, and is torn down last.
std::optional<std::string_view> env(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    if (!value || !*value) {
        return std::nullopt;
    }
    return std::string_view(value);
}

// SDL's wayland driver cannot place a window at a position of its choosing.
DesktopMode resolve_mode(DesktopMode requested) {
    // The environment wins over the requested mode; a value other than these two is passed over.
    const std::optional<std::string_view> forced = env("CORVANE_DESKTOP");
    if (forced == "windows") {
        return DesktopMode::SeparateWindows;
    }
    if (forced == "virtual") {
        return DesktopMode::VirtualDesktop;
    }
    if (requested != DesktopMode::Auto) {
        return requested;
    }
    // The driver has a name only once SDL's video is running. Without one, the choice is separate
    // windows.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0 ? DesktopMode::VirtualDesktop
                                                         : DesktopMode::SeparateWindows;
}

std::optional<float> display_dpi() {
    float diagonal = 0;
    // Asks about the first display only. On failure the scale is chosen without a density.
    if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0) {
        return std::nullopt;
    }
    return diagonal;
}

// The PM desktop is the screen in separate-windows mode; in virtual-desktop mode it is what
// fits in a host window on the screen, leaving room for the window manager's decoration.
DesktopGeometry desktop_geometry(DesktopMode mode, int scale) {
    // This size stands in when SDL cannot tell the display's bounds.
    SDL_Rect bounds{0, 0, 1024, 768};
    if (mode == DesktopMode::SeparateWindows) {
        SDL_GetDisplayBounds(0, &bounds);
        // The size is divided down to logical pixels, while the origin stays in host pixels: a
        // 1920x1080 display at scale 2 gives a 960x540 desktop.
        return DesktopGeometry({bounds.w / scale, bounds.h / scale}, scale, {bounds.x, bounds.y});
    }
    SDL_GetDisplayUsableBounds(0, &bounds);
    // Multiplying before dividing matters, as 9 / 10 alone is 0 in whole numbers. A usable
    // 1920x1040 at scale 2 gives 1728 / 2 = 864 by 936 / 2 = 468.
    return DesktopGeometry({bounds.w * 9 / 10 / scale, bounds.h * 9 / 10 / scale}, scale);
}

MouseButton mouse_button_of(Uint8 sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    // mouse_button lets only left, right and middle through, so this stands for the left button.
    default: return MouseButton::Left;
    }
}

// SDL's mouse events carry no modifiers, so these are the ones SDL holds at the time of
// translation, not of the click.
Modifiers held_modifiers() {
    return modifiers_from(static_cast<Uint16>(SDL_GetModState()));
}

// Keys that PM has no name for and that make no character (media keys, say) are not passed on.
std::optional<HostEvent> known_key(KeyEvent key) {
    // One of the three is enough: a key without a virtual key or scan code still passes if it
    // makes text.
    if (key.vk == 0 && key.scan == 0 && key.text.empty()) {
        return std::nullopt;
    }
    return HostEvent(std::move(key));
}

} // namespace

std::unique_ptr<SdlHost> SdlHost::create(const SdlHostOptions& options, std::string& error) {
    std::unique_ptr<SdlVideo> video = SdlVideo::start(error);
    if (!video) {
        return nullptr;
    }
    const ScaleChoice scale = choose_scale(env("CORVANE_SCALE"), options.scale, display_dpi());
    if (!scale.warning.empty()) {
        std::cerr << scale.warning << '\n';
    }
    const DesktopMode mode = resolve_mode(options.mode);
    // The host is built before its backend, which is made from the host's own table_ and
    // geometry_.
    std::unique_ptr<SdlHost> host(
        new SdlHost(std::move(video), desktop_geometry(mode, scale.scale), mode));
    if (mode == DesktopMode::VirtualDesktop) {
        host->backend_ = VirtualDesktop::create(host->table_, host->geometry_);
        if (!host->backend_) {
            error = std::string("cannot create the desktop window: ") + SDL_GetError();
            return nullptr;
        }
    } else {
        host->backend_ = std::make_unique<SeparateWindows>(host->table_, host->geometry_);
        // Only separate windows track the pointer on the root window; on a virtual desktop
        // pointer_at keeps the backend's point.
        host->pointer_root_.emplace();
    }
    // The callback holds a reference to the wait inside video_, so the clipboard must be gone
    // before video_ is. wake() may be called from any thread.
    EventWait& wait = host->video_->wait();
    host->clipboard_ = open_desktop_clipboard(
        options.clipboard, [&wait] { wait.wake(); }, std::cerr);
    return host;
}

SdlHost::SdlHost(std::unique_ptr<SdlVideo> video, DesktopGeometry geometry, DesktopMode mode)
    : video_(std::move(video)), geometry_(geometry), mode_(mode) {}

SdlHost::~SdlHost() {
    // The clipboard's hand-off on exit may take a moment: the windows go first, so that the
    // program looks closed meanwhile; SDL's video goes last.
    backend_.reset();
    // Reset here rather than left to member order, because its wake callback refers to the wait
    // that video_ owns.
    clipboard_.reset();
}

Millis SdlHost::now() const {
    return SDL_GetTicks64();
}

std::optional<HostEvent> SdlHost::poll_event() {
    if (display_lost_) {
        // Looked at on each poll, but only once a handler has been set.
        if (const std::optional<std::string> lost = clipboard_->loss()) {
            display_lost_(*lost);
        }
    }
    // A clipboard change goes ahead of queued SDL events, which stay queued for the next call.
    if (std::optional<ClipboardChangedEvent> change = clipboard_->take_change()) {
        return HostEvent(std::move(*change));
    }
    SDL_Event event;
    // Events that translate to nothing are skipped, not returned, so an empty result means that
    // SDL's queue was drained. sleep() relies on that.
    while (SDL_PollEvent(&event)) {
        if (std::optional<HostEvent> translated = translate(event)) {
            return translated;
        }
    }
    return std::nullopt;
}

std::optional<HostEvent> SdlHost::wait_event(Millis deadline) {
    for (;;) {
        // Empties SDL's queue, as the wait asks.
        if (std::optional<HostEvent> ready = poll_event()) {
            return ready;
        }
        int timeout_ms = -1;
        if (deadline != kNoDeadline) {
            const Millis current = now();
            // Checked after polling, so an event already queued is delivered even when the
            // deadline has passed.
            if (current >= deadline) {
                return std::nullopt;
            }
            const Millis left = deadline - current;
            // The wait takes an int, so a longer time is cut to INT_MAX milliseconds, about 24.8
            // days; when that runs out the caller gets an empty result before its deadline.
            timeout_ms = left > INT_MAX ? INT_MAX : static_cast<int>(left);
        }
        // Woken for something pm watches itself (a signal to end the program), or at the deadline
        // (also when SDL could not wait: pm looks again rather than spin).
        clipboard_->set_ui_idle(true);
        const WaitEnd end = video_->wait().sleep(timeout_ms);
        clipboard_->set_ui_idle(false);
        // Ready promises no event: another thread may only have called wake(). The loop polls
        // again, with the time left computed afresh.
        if (end != WaitEnd::Ready) {
            return std::nullopt;
        }
    }
}

std::optional<HostEvent> SdlHost::translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        // Swallows the press SDL makes up after a focus move, whose release was dropped below; pm
        // sees the key as held throughout.
        if (hand_over_.drops_press(event.key)) {
            return std::nullopt;
        }
        return key_press(event.key);
    case SDL_KEYUP:
        if (hand_over_.drops_release(event.key)) {
            return std::nullopt;
        }
        return known_key(key_event(event.key, std::nullopt));
    // Only text that key_press did not claim arrives here, such as an input method's commit behind
    // a key that types nothing.
    case SDL_TEXTINPUT: return TextEvent{event.text.text};
    case SDL_SYSWMEVENT:
        // The raw window-system message feeds the pointer's root position and is not itself an
        // event for pm.
        if (pointer_root_ && event.syswm.msg) {
            pointer_root_->note(*event.syswm.msg);
        }
        return std::nullopt;
    case SDL_MOUSEMOTION:
        if (std::optional<Point> at =
                pointer_at(event.motion.windowID, event.motion.x, event.motion.y)) {
            return MouseMoveEvent{*at, held_modifiers()};
        }
        return std::nullopt;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return mouse_button(event.button);
    case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& wheel = event.wheel;
        // SDL reports flipped wheels with the opposite sign; negating undoes that, so a flipped -1
        // counts as 1.
        const int delta = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
        std::optional<Point> at = pointer_at(wheel.windowID, wheel.mouseX, wheel.mouseY);
        // A purely horizontal turn has no y part and is dropped.
        if (delta == 0 || !at) {
            return std::nullopt;
        }
        return MouseWheelEvent{*at, delta, held_modifiers()};
    }
    case SDL_WINDOWEVENT: return backend_->window_event(event.window);
    default: return std::nullopt;
    }
}

std::optional<HostEvent> SdlHost::key_press(const SDL_KeyboardEvent& key) {
    // SDL queues the SDL_TEXTINPUT of a key press right behind its SDL_KEYDOWN, in the same
    // pass over the X event: if the next event is text, it is this key's.
    SDL_Event next;
    std::optional<std::string> text;
    // The first call only peeks, at an event of whatever type, so text further back in the queue
    // is not mistaken for this key's. Once the next event is known to be text, the second call
    // removes it, and translate does not deliver it again.
    if (may_type_text(key.keysym) &&
        SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        text = next.text.text;
    }
    return known_key(key_event(key, std::move(text)));
}

std::optional<HostEvent> SdlHost::mouse_button(const SDL_MouseButtonEvent& button) {
    // Extra buttons are dropped here, since mouse_button_of would report them as left.
    if (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT &&
        button.button != SDL_BUTTON_MIDDLE) {
        return std::nullopt;
    }
    const std::optional<Point> at = pointer_at(button.windowID, button.x, button.y);
    if (!at) {
        return std::nullopt;
    }
    return MouseButtonEvent{*at, mouse_button_of(button.button),
                            button.state == SDL_PRESSED ? ButtonAction::Press
                                                        : ButtonAction::Release,
                            held_modifiers()};
}

// The backend decides whether the window counts at all: without a point from it the result is
// empty, even if the root position is known. With both, the root position replaces the backend's
// point.
std::optional<Point> SdlHost::pointer_at(Uint32 sdl_window, int x, int y) const {
    std::optional<Point> at = backend_->desktop_point(sdl_window, x, y);
    const std::optional<SDL_Point> root = pointer_root_ ? pointer_root_->root() : std::nullopt;
    if (at && root) {
        at = geometry_.desktop_point_on_screen(root->x, root->y);
    }
    return at;
}

void SdlHost::window_created(TopLevelId id, Rect rect) {
    table_.add(id, rect);
}

void SdlHost::window_destroyed(TopLevelId id) {
    // The record leaves the table first but lives until the end of this block, so the backend can
    // still read it.
    if (std::unique_ptr<TopLevel> record = table_.remove(id)) {
        backend_->destroyed(*record);
    }
}

void SdlHost::window_moved(TopLevelId id, Rect rect) {
    TopLevel* window = table_.find(id);
    if (!window || window->rect == rect) {
        return;
    }
    // The backend gets the old place separately, because the record already holds the new one.
    const Rect old = window->rect;
    window->rect = rect;
    backend_->moved(*window, old);
}

void SdlHost::window_shown(TopLevelId id, Visibility visibility) {
    TopLevel* window = table_.find(id);
    // Repeating the current visibility is not passed on.
    if (!window || window->visibility == visibility) {
        return;
    }
    window->visibility = visibility;
    backend_->visibility_changed(*window);
}

void SdlHost::window_order(std::span<const TopLevelId> top_first, TopLevelId active) {
    // The table takes the new order first, as the backend is told only that it changed.
    table_.set_order(top_first, active);
    backend_->order_changed();
}

void SdlHost::window_title(TopLevelId id, std::string_view utf8) {
    if (TopLevel* window = table_.find(id)) {
        window->title = utf8;
        backend_->title_changed(*window);
    }
}

void SdlHost::window_icon(TopLevelId id, PixelsView icon) {
    if (TopLevel* window = table_.find(id)) {
        // An icon comes without damage, so all of it is named as damaged.
        const Rect whole{0, 0, icon.width, icon.height};
        window->icon.update(icon, std::span<const Rect>(&whole, 1));
        backend_->icon_changed(*window);
    }
}

void SdlHost::window_task_list(TopLevelId id, TaskList entry) {
    TopLevel* window = table_.find(id);
    if (!window || window->task_list == entry) {
        return;
    }
    // Taken before the entry changes, for comparison. An entry that leaves the kind as it was is
    // stored without telling the backend.
    const WindowKind before = window->kind();
    window->task_list = entry;
    if (window->kind() != before) {
        backend_->role_changed(*window);
    }
}

void SdlHost::window_role(TopLevelId id, WindowRole role, TopLevelId owner) {
    TopLevel* window = table_.find(id);
    // A new owner alone is enough to tell the backend, even with the same role.
    if (!window || (window->role == role && window->owner == owner)) {
        return;
    }
    window->role = role;
    window->owner = owner;
    backend_->role_changed(*window);
}

void SdlHost::window_state(TopLevelId id, DesktopState state) {
    TopLevel* window = table_.find(id);
    if (!window || window->state == state) {
        return;
    }
    window->state = state;
    backend_->state_changed(*window);
}

void SdlHost::window_frame(TopLevelId id, const FrameParts& parts) {
    // Not compared with the old parts: each call for a known window reaches the backend.
    if (TopLevel* window = table_.find(id)) {
        window->frame = parts;
        backend_->frame_changed(*window);
    }
}

// The desktop's panels are the window manager's work area's complement (_NET_WORKAREA).
Rect SdlHost::work_area() const {
    SDL_Rect usable{};
    const Rect screen{0, 0, geometry_.screen().width, geometry_.screen().height};
    // On a virtual desktop, or when SDL cannot tell the usable bounds, the whole PM screen is the
    // work area.
    if (mode_ != DesktopMode::SeparateWindows || SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return screen;
    }
    // SDL answers in host pixels, so the area is converted to desktop coordinates and then cut to
    // the screen.
    return geometry_.desktop_rect(usable).intersected(screen);
}

void SdlHost::set_pointer(PointerShape shape) {
    pointers_.show(shape);
}

void SdlHost::present(TopLevelId id, PixelsView pixels, std::span<const Rect> damaged) {
    if (TopLevel* window = table_.find(id)) {
        // Copied at once, since the view is valid only during this call. The backend hears only of
        // what changed within the picture, and nothing if that is empty.
        const std::vector<Rect> changed = window->picture.update(pixels, damaged);
        if (!changed.empty()) {
            backend_->picture_changed(*window, changed);
        }
    }
}

void SdlHost::set_clipboard_text(OutgoingText text, ClipboardWriteKind kind) {
    clipboard_->set_text(std::move(text), kind);
}

void SdlHost::on_display_lost(DisplayLostHandler handler) {
    // Kept for poll_event, which reports a loss noticed by the clipboard; the same handler also
    // goes to the watch on the X display.
    display_lost_ = handler;
    watch_x_display_loss(handler);
}

void SdlHost::wake_on_readable(int fd) {
    // Once `fd` is readable the sleep ends as Watched, and wait_event returns empty so that pm
    // looks at the descriptor itself.
    video_->wait().watch(fd);
}

} // namespace pm::sdl
