// Composes every top-level window's picture into one SDL window, in PM's stacking order.
#include "virtual_desktop.h"

namespace pm::sdl {

namespace {

// The colour of the desktop behind the windows.
constexpr std::uint32_t kDesktopColour = 0x3A6EA5;

} // namespace

std::unique_ptr<VirtualDesktop> VirtualDesktop::create(WindowTable& table,
                                                       const DesktopGeometry& geometry) {
    const Size screen = geometry.screen();
    // The SDL window is sized in host pixels: an 800x600 screen at scale 2 opens as 1600x1200. The
    // Rect composed below stays in PM units.
    const SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         screen.width * geometry.scale(), screen.height * geometry.scale()};
    std::unique_ptr<HostWindow> window = HostWindow::create("Corvane", place, 0, geometry.scale());
    if (!window) {
        return nullptr;
    }
    window->show(Visibility::Shown);
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<VirtualDesktop> desktop(new VirtualDesktop(table, geometry, std::move(window)));
    desktop->compose({0, 0, screen.width, screen.height});
    return desktop;
}

void VirtualDesktop::compose(const Rect& area) {
    // Clipped to the screen, so a window partly or wholly outside it is never painted past the
    // edges; an area wholly outside leaves nothing to do.
    const Rect rows = geometry_.rows_from_top(area).intersected(
        {0, 0, geometry_.screen().width, geometry_.screen().height});
    if (rows.empty()) {
        return;
    }
    screen_->fill(rows, kDesktopColour);
    const std::vector<const TopLevel*> windows = table_.top_first();
    // Walks the topmost-first list backwards, so that higher windows paint over lower ones.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const TopLevel& window = **it;
        const Rect place = geometry_.rows_from_top(window.rect);
        const Rect visible = rows.intersected(place);
        if (!window.shown() || visible.empty()) {
            continue;
        }
        // Moves the visible part into the picture's own coordinates: if the window's place starts
        // at (100, 50) and the visible part at (120, 60), drawing starts from picture point (20,
        // 10) and lands at (120, 60).
        screen_->draw(window.picture, visible.translated(-place.x0, -place.y0),
                      {visible.x0, visible.y0});
    }
    screen_->present(std::span<const Rect>(&rows, 1));
}

const TopLevel* VirtualDesktop::main_frame() const {
    for (const TopLevel* window : table_.top_first()) {
        if (window->shown() && window->kind() == WindowKind::TaskListFrame) {
            return window;
        }
    }
    return nullptr;
}

// With no task-list frame shown, the last title and icon stay as they were.
void VirtualDesktop::show_main_frame() {
    if (const TopLevel* frame = main_frame()) {
        screen_->set_title(frame->title);
        screen_->set_icon(frame->icon);
    }
}

void VirtualDesktop::destroyed(const TopLevel& window) {
    // compose() paints from the table, so the record must be out of it by now; a window still
    // listed and marked shown would be drawn again.
    compose(window.rect);
    show_main_frame();
}

void VirtualDesktop::moved(TopLevel& window, const Rect& old_rect) {
    // window.rect already holds the new place, so the old one is composed separately to bring back
    // what the window covered there.
    compose(old_rect);
    compose(window.rect);
}

void VirtualDesktop::visibility_changed(TopLevel& window) {
    compose(window.rect);
    show_main_frame();
}

void VirtualDesktop::order_changed() {
    // A new order can change which window is on top anywhere, so the whole screen is composed
    // again.
    compose({0, 0, geometry_.screen().width, geometry_.screen().height});
    show_main_frame();
}

void VirtualDesktop::title_changed(TopLevel&) {
    show_main_frame();
}

void VirtualDesktop::icon_changed(TopLevel&) {
    show_main_frame();
}

void VirtualDesktop::picture_changed(TopLevel& window, std::span<const Rect> changed) {
    // Picture rows count down from the window's top, PM's y counts up from its bottom.
    for (const Rect& part : changed) {
        // The vertical edges swap roles: with the window's y1 at 300, picture rows 10 to 30 become
        // desktop y 270 to 290.
        compose({window.rect.x0 + part.x0, window.rect.y1 - part.y1, window.rect.x0 + part.x1,
                 window.rect.y1 - part.y0});
    }
}

std::optional<Point> VirtualDesktop::desktop_point(Uint32 sdl_window, int x, int y) const {
    if (sdl_window != screen_->id()) {
        return std::nullopt;
    }
    return geometry_.desktop_point(x, y);
}

std::optional<HostEvent> VirtualDesktop::window_event(const SDL_WindowEvent& event) {
    if (event.windowID != screen_->id()) {
        return std::nullopt;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        compose({0, 0, geometry_.screen().width, geometry_.screen().height});
        return std::nullopt;
    case SDL_WINDOWEVENT_CLOSE:
        // Closing the host window becomes a request to pm for the topmost shown task-list frame;
        // with none shown, the click is dropped.
        if (const TopLevel* frame = main_frame()) {
            return CloseRequestEvent{frame->id};
        }
        return std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace pm::sdl
