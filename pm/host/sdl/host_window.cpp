// Drawing into an SDL window's surface at the host's scale and presenting damaged parts.
#include "host_window.h"

#include "x_window_manager.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <SDL2/SDL_timer.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace pm::sdl {

// Owns one SDL window: places it, draws into its surface and shows the result. Places and hit
// areas are in host pixels, while drawing takes logical pixels that scaled() multiplies by the
// host's scale. draw and fill change only the surface, so present has to follow with the areas
// touched. Presses on the frame pass through shared state: hit_test records a press it hands to
// the window manager, take_handed_press turns that record into the possible first half of a double
// click, and the next hit_test consults it.
std::unique_ptr<HostWindow> HostWindow::create(const std::string& title, const SDL_Rect& place,
                                               Uint32 flags, int scale) {
    // Hidden whatever `flags` holds, so nothing appears on the host before show() is called.
    SDL_Window* window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h,
                                          flags | SDL_WINDOW_HIDDEN);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<HostWindow>(new HostWindow(window, scale));
}

SDL_Rect HostWindow::place() const {
    SDL_Rect place{};
    SDL_GetWindowPosition(window_.get(), &place.x, &place.y);
    SDL_GetWindowSize(window_.get(), &place.w, &place.h);
    return place;
}

// Position and size are compared with SDL's own values and set separately: a move from x 10 to x
// 30 at the same size makes no sizing call.
void HostWindow::set_place(const SDL_Rect& place) {
    const SDL_Rect now = this->place();
    if (now.x != place.x || now.y != place.y) {
        SDL_SetWindowPosition(window_.get(), place.x, place.y);
    }
    if (now.w != place.w || now.h != place.h) {
        SDL_SetWindowSize(window_.get(), place.w, place.h);
    }
}

void HostWindow::show(Visibility visibility) {
    if (visibility == Visibility::Shown) {
        SDL_ShowWindow(window_.get());
    } else {
        SDL_HideWindow(window_.get());
    }
}

void HostWindow::restack_on_top() {
    SDL_SysWMinfo info;
    // SDL checks the version before it fills in the rest, so it has to be set first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_.get(), &info) && info.subsystem == SDL_SYSWM_X11) {
        XRaiseWindow(info.info.x11.display, info.info.x11.window);
        // Xlib buffers its requests; without the flush the raise could wait until something else
        // sends the buffer.
        XFlush(info.info.x11.display);
    }
}

void HostWindow::set_title(const std::string& title) {
    SDL_SetWindowTitle(window_.get(), title.c_str());
}

void HostWindow::set_icon(const Picture& icon) {
    // An empty picture has no surface, and the window then keeps the icon it had.
    if (icon.surface()) {
        SDL_SetWindowIcon(window_.get(), icon.surface());
    }
}

void HostWindow::set_hit_areas(const HitAreas& areas) {
    hit_areas_ = areas;
    // With an empty title and no border the callback is taken out, and SDL treats each press as an
    // ordinary one.
    const bool any = !SDL_RectEmpty(&areas.title) || areas.border > 0;
    SDL_SetWindowHitTest(window_.get(), any ? &HostWindow::hit_test : nullptr, this);
}

void HostWindow::set_size_limits(bool sizable, Size min, Size max) {
    const SizeLimits limits{sizable, min, max};
    if (limits == limits_) {
        return;
    }
    limits_ = limits;
    SDL_SetWindowResizable(window_.get(), sizable ? SDL_TRUE : SDL_FALSE);
    // Limits of a window that cannot be sized are remembered but not passed on. SDL refuses a
    // minimum or maximum below 1, hence the clamping.
    if (sizable) {
        SDL_SetWindowMinimumSize(window_.get(), std::max(1, min.width), std::max(1, min.height));
        SDL_SetWindowMaximumSize(window_.get(), std::max(1, max.width), std::max(1, max.height));
    }
}

std::optional<SDL_Point> HostWindow::take_handed_press() {
    // Emptied as it is read, so one handed-over press is reported once.
    const std::optional<HandedPress> handed = std::exchange(handed_, std::nullopt);
    if (!handed) {
        return std::nullopt;
    }
    if (handed->title) {
        // The double-click time runs from this call. A press on a sizing edge clears the record
        // instead, so it cannot serve as the first half of a double click.
        title_press_ = TitlePress{handed->at, SDL_GetTicks64()};
    } else {
        title_press_.reset();
    }
    return handed->at;
}

bool HostWindow::follows_title_press(const SDL_Point& at) const {
    // `at` is in host pixels, so the tolerance grows with the scale: at scale 2 it is twice
    // kClickSlop in each direction.
    const int slop = kClickSlop * scale_;
    return title_press_ && SDL_GetTicks64() - title_press_->time <= kDoubleClickTime &&
           std::abs(at.x - title_press_->at.x) <= slop &&
           std::abs(at.y - title_press_->at.y) <= slop;
}

SDL_HitTestResult HostWindow::hit_test(SDL_Window* window, const SDL_Point* at, void* self) {
    HostWindow& host = *static_cast<HostWindow*>(self);
    const HitAreas& areas = host.hit_areas_;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // A corner is at least as deep as the border. With border 4 and corner 16, a press at (10, 2)
    // lies on the top edge and within 16 of the left one, so it sizes the top left; (10, 10) is on
    // no edge and can still fall in the title.
    const int corner = std::max(areas.corner, areas.border);
    const bool left = at->x < areas.border, right = at->x >= width - areas.border;
    const bool top = at->y < areas.border, bottom = at->y >= height - areas.border;
    SDL_HitTestResult result = SDL_HITTEST_NORMAL;
    if (left || right || top || bottom) {
        // On an edge: within `corner` of a second edge the drag takes that one too.
        const bool west = at->x < corner, east = at->x >= width - corner;
        const bool north = at->y < corner, south = at->y >= height - corner;
        // Corners are tried before plain edges, because a press in a corner satisfies an edge test
        // as well.
        if (north && west)
            result = SDL_HITTEST_RESIZE_TOPLEFT;
        else if (north && east)
            result = SDL_HITTEST_RESIZE_TOPRIGHT;
        else if (south && west)
            result = SDL_HITTEST_RESIZE_BOTTOMLEFT;
        else if (south && east)
            result = SDL_HITTEST_RESIZE_BOTTOMRIGHT;
        else if (top)
            result = SDL_HITTEST_RESIZE_TOP;
        else if (bottom)
            result = SDL_HITTEST_RESIZE_BOTTOM;
        else
            result = left ? SDL_HITTEST_RESIZE_LEFT : SDL_HITTEST_RESIZE_RIGHT;
    } else if (SDL_PointInRect(at, &areas.title)) {
        result = SDL_HITTEST_DRAGGABLE;
    }
    // Without a window manager to hand it to, the drag is the program's own.
    if (result != SDL_HITTEST_NORMAL && !window_manager_moves_windows(window))
        result = SDL_HITTEST_NORMAL;
    // The window manager would take the second press of a double click as another drag.
    if (result == SDL_HITTEST_DRAGGABLE && host.follows_title_press(*at)) {
        // Forgetting the first press keeps a third quick one from pairing with it, so that one is
        // handed over again.
        host.title_press_.reset();
        result = SDL_HITTEST_NORMAL;
    }
    // Each test replaces the record of the one before, and an ordinary press leaves none.
    host.handed_.reset();
    if (result != SDL_HITTEST_NORMAL) {
        host.handed_ = HandedPress{*at, result == SDL_HITTEST_DRAGGABLE};
    }
    return result;
}

void HostWindow::draw(const Picture& picture, const Rect& source, Point at) {
    SDL_Surface* target = SDL_GetWindowSurface(window_.get());
    // What is cut off the source shifts the target equally: a source starting at x -5 and drawn at
    // x 10 is clipped to 0 and lands at 10 + 0 + 5 = 15, which is host pixel 30 at scale 2.
    const Rect clipped = source.intersected(picture.bounds());
    if (!target || !picture.surface() || clipped.empty()) {
        return;
    }
    SDL_Rect from{clipped.x0, clipped.y0, clipped.width(), clipped.height()};
    SDL_Rect to =
        scaled(Rect::from_size(at.x + clipped.x0 - source.x0, at.y + clipped.y0 - source.y0,
                               clipped.width(), clipped.height()));
    // Whole-number factors make the nearest-pixel stretch exact: every pixel becomes a square.
    if (scale_ == 1) {
        SDL_BlitSurface(picture.surface(), &from, target, &to);
    } else {
        SDL_BlitScaled(picture.surface(), &from, target, &to);
    }
}

void HostWindow::fill(const Rect& area, std::uint32_t rgb) {
    // Fetched anew for each drawing call, since SDL invalidates the window surface when the window
    // is resized.
    SDL_Surface* target = SDL_GetWindowSurface(window_.get());
    if (!target) {
        return;
    }
    const SDL_Rect to = scaled(area);
    SDL_FillRect(target, &to,
                 SDL_MapRGB(target->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

void HostWindow::present(std::span<const Rect> areas) {
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    for (const Rect& area : areas) {
        // Empty areas are left out, and with none remaining SDL is not called.
        if (!area.empty()) {
            rects.push_back(scaled(area));
        }
    }
    if (!rects.empty()) {
        SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(), static_cast<int>(rects.size()));
    }
}

// Scaling origin and extent by the same whole number keeps neighbouring areas adjacent: x 3 to 5
// becomes 6 to 10 at scale 2, and an area starting at 5 starts at 10.
SDL_Rect HostWindow::scaled(const Rect& logical) const {
    return {logical.x0 * scale_, logical.y0 * scale_, logical.width() * scale_,
            logical.height() * scale_};
}

} // namespace pm::sdl
