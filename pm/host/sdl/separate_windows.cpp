// One SDL window per top-level PM window: creation by role, moves both ways, stacking, repaint.
#include "separate_windows.h"

#include "x_window_manager.h"

#include <SDL2/SDL_timer.h>

#include <algorithm>
#include <cstdio>

namespace pm::sdl {

namespace {

// A window manager answers a request for the focus at once, or refuses it without a word.
constexpr Uint64 kAnswerMs = 500;

// Borderless throughout: pm draws the frame. Only task-list frames get a taskbar entry.
Uint32 window_flags(WindowKind kind) {
    switch (kind) {
    case WindowKind::TaskListFrame: return SDL_WINDOW_BORDERLESS;
    case WindowKind::Utility:
        return SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_UTILITY;
    // A pop-up menu window is override-redirect on X11: placed exactly, never decorated or
    // focused by the window manager.
    case WindowKind::Menu:
        return SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU |
               SDL_WINDOW_ALWAYS_ON_TOP;
    case WindowKind::Dialog: return SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    }
    return SDL_WINDOW_BORDERLESS;
}

} // namespace

HostWindow* SeparateWindows::host_window(TopLevelId id) const {
    const auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second.get();
}

TopLevel* SeparateWindows::top_level_of(Uint32 sdl_window) const {
    for (const auto& [id, window] : windows_) {
        if (window->id() == sdl_window) {
            return table_.find(id);
        }
    }
    return nullptr;
}

HostWindow* SeparateWindows::host_window_for_showing(TopLevel& window) {
    if (HostWindow* existing = host_window(window.id)) {
        return existing;
    }
    const WindowKind kind = window.kind();
    std::unique_ptr<HostWindow> created = HostWindow::create(
        window.title, geometry_.host_rect(window.rect), window_flags(kind), geometry_.scale());
    if (!created) {
        std::fprintf(stderr, "corvane: cannot create a window: %s\n", SDL_GetError());
        return nullptr;
    }
    created->set_icon(window.icon);
    // SDL's one way to make a window transient for another; pm keeps the owner of a modal
    // dialog from input itself.
    if (kind == WindowKind::Dialog) {
        if (HostWindow* owner = host_window(window.owner)) {
            SDL_SetWindowModalFor(created->sdl(), owner->sdl());
        }
    }
    HostWindow* result = created.get();
    windows_[window.id] = std::move(created);
    tell_frame(window, *result);
    return result;
}

void SeparateWindows::redraw(TopLevel& window) {
    if (HostWindow* host = host_window(window.id)) {
        const Rect whole = window.picture.bounds();
        host->draw(window.picture, whole, {0, 0});
        host->present(std::span<const Rect>(&whole, 1));
    }
}

void SeparateWindows::destroyed(const TopLevel& window) {
    stale_menus_.erase(window.id);
    windows_.erase(window.id);
    std::erase(stacked_, window.id);
    if (raised_active_ == window.id) {
        raised_active_ = 0;
    }
}

void SeparateWindows::moved(TopLevel& window, const Rect& old_rect) {
    HostWindow* host = host_window(window.id);
    if (!host) {
        return;
    }
    // A window manager places maximised and minimised windows itself; a place of pm's would
    // undo its maximising.
    if (window.state != DesktopState::Normal && window_manager_moves_windows(host->sdl())) {
        return;
    }
    host->set_place(geometry_.host_rect(window.rect));
    // A new size gives the SDL window a new, empty surface.
    if (window.rect.width() != old_rect.width() || window.rect.height() != old_rect.height()) {
        redraw(window);
    }
}

void SeparateWindows::visibility_changed(TopLevel& window) {
    const bool menu = window.kind() == WindowKind::Menu;
    if (!window.shown()) {
        const bool had_keyboard = keyboard_window() == &window;
        if (menu) {
            stale_menus_.insert(window.id);
        }
        if (HostWindow* host = host_window(window.id)) {
            host->show(Visibility::Hidden);
        }
        std::erase(stacked_, window.id);
        // The keyboard that a closing menu took goes back to the active window, and so does the
        // keyboard of any closing window that held it: X would leave it with no window at all.
        const TopLevel* active = table_.find(table_.active());
        HostWindow* active_host = active && active->shown() ? host_window(active->id) : nullptr;
        if ((menu || had_keyboard) && active_host && active != &window) {
            SDL_SetWindowInputFocus(active_host->sdl());
        }
        return;
    }
    // A menu appears whole: with the pixels pm paints for this showing, not with those of the
    // last one or with none.
    const bool fits = window.picture.width() == window.rect.width() &&
                      window.picture.height() == window.rect.height();
    if (menu && (stale_menus_.contains(window.id) || !fits)) {
        stale_menus_.insert(window.id);
        return;
    }
    show_now(window);
}

void SeparateWindows::show_now(TopLevel& window) {
    if (HostWindow* host = host_window_for_showing(window)) {
        host->show(Visibility::Shown);
        tell_state(window, *host);
        redraw(window);
        order_changed();
    }
}

void SeparateWindows::state_changed(TopLevel& window) {
    if (HostWindow* host = host_window(window.id); host && window.shown()) {
        tell_state(window, *host);
    }
}

// Asked of the window manager: without one nothing happens, and pm's own place stands. What
// the window manager reported itself is not asked again: SDL takes the state asked for as the
// window's at once, and reports only a state that the window manager gives it after that.
void SeparateWindows::tell_state(const TopLevel& window, HostWindow& host) {
    const Uint32 flags = SDL_GetWindowFlags(host.sdl());
    const bool maximized = flags & SDL_WINDOW_MAXIMIZED, minimized = flags & SDL_WINDOW_MINIMIZED;
    const DesktopState now = minimized   ? DesktopState::Minimized
                             : maximized ? DesktopState::Maximized
                                         : DesktopState::Normal;
    if (now == window.state) {
        return;
    }
    switch (window.state) {
    case DesktopState::Maximized: SDL_MaximizeWindow(host.sdl()); break;
    case DesktopState::Minimized: SDL_MinimizeWindow(host.sdl()); break;
    case DesktopState::Normal: SDL_RestoreWindow(host.sdl()); break;
    }
}

void SeparateWindows::frame_changed(TopLevel& window) {
    if (HostWindow* host = host_window(window.id)) {
        tell_frame(window, *host);
    }
}

// A frame with a sizing border is a resizable window within its tracking limits, so that the
// window manager's keys and tiling size it too; its title bar and border are the window
// manager's handles.
void SeparateWindows::tell_frame(const TopLevel& window, HostWindow& host) {
    const FrameParts& parts = window.frame;
    const int scale = geometry_.scale();
    host.set_size_limits(parts.sizable,
                         {parts.min_size.width * scale, parts.min_size.height * scale},
                         {parts.max_size.width * scale, parts.max_size.height * scale});
    // Window coordinates are y up: the title bar's rows count down from the window's top.
    const Rect& title = parts.title_bar;
    const int height = window.rect.height();
    HitAreas areas;
    if (!title.empty()) {
        areas.title = {title.x0 * scale, (height - title.y1) * scale, title.width() * scale,
                       title.height() * scale};
    }
    areas.border = parts.sizing_border * scale;
    areas.corner = title.height() * scale;
    host.set_hit_areas(areas);
}

void SeparateWindows::order_changed() {
    std::vector<TopLevelId> wanted;
    for (const TopLevel* window : table_.top_first()) {
        if (window->shown() && host_window(window->id)) {
            wanted.push_back(window->id);
        }
    }
    // Windows below the first difference are stacked right already; raise the rest from the
    // bottom up, so that the topmost ends on top.
    std::size_t same = 0;
    while (same < wanted.size() && same < stacked_.size() &&
           wanted[wanted.size() - 1 - same] == stacked_[stacked_.size() - 1 - same]) {
        ++same;
    }
    for (std::size_t i = wanted.size() - same; i-- > 0;) {
        SDL_RaiseWindow(host_window(wanted[i])->sdl());
    }
    stacked_ = std::move(wanted);
    // Activation moves the keyboard focus; raising the active window asks the window manager.
    const TopLevelId active = table_.active();
    if (active != raised_active_) {
        raised_active_ = active;
        if (HostWindow* host = host_window(active); host && table_.find(active)->shown()) {
            SDL_RaiseWindow(host->sdl());
            // Without a window manager the raise alone leaves the keyboard where it was.
            SDL_SetWindowInputFocus(host->sdl());
            // The raise put it above the windows that pm keeps above it (its dialogs).
            const auto it = std::find(stacked_.begin(), stacked_.end(), active);
            for (auto above = it; above != stacked_.begin();) {
                host_window(*--above)->restack_on_top();
            }
            awaited_focus_ = active;
            awaited_until_ = SDL_GetTicks64() + kAnswerMs;
        }
    }
}

void SeparateWindows::title_changed(TopLevel& window) {
    if (HostWindow* host = host_window(window.id)) {
        host->set_title(window.title);
    }
}

void SeparateWindows::icon_changed(TopLevel& window) {
    if (HostWindow* host = host_window(window.id)) {
        host->set_icon(window.icon);
    }
}

void SeparateWindows::role_changed(TopLevel& window) {
    // SDL fixes a window's kind at creation: make it anew, from the kept picture.
    if (!windows_.erase(window.id)) {
        return;
    }
    std::erase(stacked_, window.id);
    if (window.shown()) {
        visibility_changed(window);
    }
}

void SeparateWindows::picture_changed(TopLevel& window, std::span<const Rect> changed) {
    if (stale_menus_.erase(window.id) && window.shown()) {
        show_now(window);
        return;
    }
    HostWindow* host = host_window(window.id);
    if (!host) {
        return;
    }
    for (const Rect& part : changed) {
        host->draw(window.picture, part, {part.x0, part.y0});
    }
    host->present(changed);
}

std::optional<Point> SeparateWindows::desktop_point(Uint32 sdl_window, int x, int y) const {
    const TopLevel* window = top_level_of(sdl_window);
    if (!window) {
        return std::nullopt;
    }
    return geometry_.desktop_point_in(window->rect, x, y);
}

const TopLevel* SeparateWindows::keyboard_window() const {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    return focus ? top_level_of(SDL_GetWindowID(focus)) : nullptr;
}

// The keyboard moving from one window of ours to another (a menu or a cascade taking it on a
// bare X server, pm giving it back) is no deactivation: SDL has already seen where it went by
// the time its loss is read. A menu still on show that loses the keyboard to another program
// stands for pm's active window, which is then no longer active, and pm closes its menus.
std::optional<HostEvent> SeparateWindows::focus_lost(const TopLevel& window) const {
    if (const TopLevel* now = keyboard_window(); now && now->shown()) {
        return std::nullopt;
    }
    const auto shown_menu = [](const TopLevel* w) {
        return w->kind() == WindowKind::Menu && w->shown();
    };
    if (window.kind() == WindowKind::Menu) {
        if (!window.shown() || !table_.active()) {
            return std::nullopt;
        }
        return ActivationEvent{table_.active(), false};
    }
    const std::vector<const TopLevel*> windows = table_.top_first();
    if (std::any_of(windows.begin(), windows.end(), shown_menu)) {
        return std::nullopt;
    }
    return ActivationEvent{window.id, false};
}

// Focus events queued before the window manager took in pm's request tell of a focus that pm
// has changed since: taken as the user's, each would start an activation of its own, whose
// answers would be taken as the user's in turn, and the two windows would take the focus from
// each other without end. Until the window that pm activated has the focus, they are old news.
bool SeparateWindows::before_activation_answered(const TopLevel& window, Uint8 focus_event) {
    if (!awaited_focus_ || SDL_GetTicks64() >= awaited_until_) {
        awaited_focus_ = 0;
        return false;
    }
    if (focus_event == SDL_WINDOWEVENT_FOCUS_GAINED && window.id == awaited_focus_) {
        awaited_focus_ = 0;
        return false;
    }
    return true;
}

std::optional<HostEvent> SeparateWindows::window_event(const SDL_WindowEvent& event) {
    TopLevel* window = top_level_of(event.windowID);
    if (!window) {
        return std::nullopt;
    }
    const bool focus_event =
        event.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.event == SDL_WINDOWEVENT_FOCUS_LOST;
    if (focus_event && window->kind() != WindowKind::Menu &&
        before_activation_answered(*window, event.event)) {
        return std::nullopt;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: return CloseRequestEvent{window->id};
    // Also reported for pm's own activations; pm ignores what it already knows. A gain that a
    // later move has undone (pm took the keyboard on since) is old news: acting on it would
    // undo pm's newer activation.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (window->kind() == WindowKind::Menu || keyboard_window() != window) {
            return std::nullopt;
        }
        return ActivationEvent{window->id, true};
    case SDL_WINDOWEVENT_FOCUS_LOST: return focus_lost(*window);
    // Each is the window manager's word after pm's last request, also one that undoes it at
    // once: pm follows it, and asks nothing again, since SDL already holds that state.
    case SDL_WINDOWEVENT_MINIMIZED: return MinimizeEvent{window->id};
    case SDL_WINDOWEVENT_MAXIMIZED: return MaximizeEvent{window->id};
    case SDL_WINDOWEVENT_RESTORED: return RestoreEvent{window->id};
    case SDL_WINDOWEVENT_EXPOSED: redraw(*window); return std::nullopt;
    // The window manager took a press: pm counts it, so that the next may be a double click.
    case SDL_WINDOWEVENT_HIT_TEST: {
        const std::optional<SDL_Point> at = host_window(window->id)->take_handed_press();
        if (!at) {
            return std::nullopt;
        }
        return MouseButtonEvent{geometry_.desktop_point_in(window->rect, at->x, at->y),
                                MouseButton::Left, ButtonAction::HandedOver, Modifiers::None};
    }
    // A maximise or restore that pm asked for is answered by the window's new size.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MOVED: break;
    default: return std::nullopt;
    }
    // SDL reports our own moves too; only a place that differs from pm's is news to pm.
    const Rect now = geometry_.desktop_rect(host_window(window->id)->place());
    if (now == window->rect) {
        return std::nullopt;
    }
    const bool resized =
        now.width() != window->rect.width() || now.height() != window->rect.height();
    window->rect = now;
    if (resized) {
        redraw(*window);
    }
    return HostMoveEvent{window->id, now};
}

} // namespace pm::sdl
