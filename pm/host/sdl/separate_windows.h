// The default desktop: every top-level PM window is a borderless SDL window at its own place.
#pragma once

#include "desktop_backend.h"
#include "desktop_geometry.h"
#include "host_window.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace pm::sdl {

class SeparateWindows final : public DesktopBackend {
public:
    SeparateWindows(WindowTable& table, const DesktopGeometry& geometry)
        : table_(table), geometry_(geometry) {}

    void destroyed(const TopLevel& window) override;
    void moved(TopLevel& window, const Rect& old_rect) override;
    void visibility_changed(TopLevel& window) override;
    void order_changed() override;
    void title_changed(TopLevel& window) override;
    void icon_changed(TopLevel& window) override;
    void role_changed(TopLevel& window) override;
    void state_changed(TopLevel& window) override;
    void frame_changed(TopLevel& window) override;
    void picture_changed(TopLevel& window, std::span<const Rect> changed) override;

    std::optional<Point> desktop_point(Uint32 sdl_window, int x, int y) const override;
    std::optional<HostEvent> window_event(const SDL_WindowEvent& event) override;

private:
    // Host windows are made when pm first shows a window: by then its title and role are known,
    // and SDL fixes a window's kind when it creates it.
    HostWindow* host_window_for_showing(TopLevel& window);
    HostWindow* host_window(TopLevelId id) const;
    TopLevel* top_level_of(Uint32 sdl_window) const;
    void redraw(TopLevel& window);
    void show_now(TopLevel& window);
    // The window's state and frame parts as the window manager is to know them.
    void tell_state(const TopLevel& window, HostWindow& host);
    void tell_frame(const TopLevel& window, HostWindow& host);
    std::optional<HostEvent> focus_lost(const TopLevel& window) const;
    // The window of ours that SDL last saw take the keyboard, or null.
    const TopLevel* keyboard_window() const;
    // Whether a focus event is one from before the window manager answered pm's own activation.
    bool before_activation_answered(const TopLevel& window, Uint8 focus_event);

    WindowTable& table_;
    const DesktopGeometry& geometry_;
    std::map<TopLevelId, std::unique_ptr<HostWindow>> windows_;
    std::vector<TopLevelId> stacked_; // shown host windows, topmost first, as last restacked
    TopLevelId raised_active_ = 0;
    // The window that pm activated and asked the window manager to focus, until the focus
    // arrives there or the window manager is taken not to give it (at awaited_until_).
    TopLevelId awaited_focus_ = 0;
    Uint64 awaited_until_ = 0;
    // Menus whose kept picture is not yet the one for their next showing (hidden since, or
    // never presented at their size): shown by pm, they wait here for their next picture.
    std::set<TopLevelId> stale_menus_;
};

} // namespace pm::sdl
