// The fallback desktop where the video driver cannot place windows: one SDL window shows it all.
#pragma once

#include "desktop_backend.h"
#include "desktop_geometry.h"
#include "host_window.h"

#include <memory>

namespace pm::sdl {

class VirtualDesktop final : public DesktopBackend {
public:
    // Null when the SDL window cannot be made (SDL_GetError() says why).
    static std::unique_ptr<VirtualDesktop> create(WindowTable& table,
                                                  const DesktopGeometry& geometry);

    void destroyed(const TopLevel& window) override;
    void moved(TopLevel& window, const Rect& old_rect) override;
    void visibility_changed(TopLevel& window) override;
    void order_changed() override;
    void title_changed(TopLevel& window) override;
    void icon_changed(TopLevel& window) override;
    void role_changed(TopLevel&) override {}
    // The one desktop window is the host's own: pm's windows are never the window manager's.
    void state_changed(TopLevel&) override {}
    void frame_changed(TopLevel&) override {}
    void picture_changed(TopLevel& window, std::span<const Rect> changed) override;

    std::optional<Point> desktop_point(Uint32 sdl_window, int x, int y) const override;
    std::optional<HostEvent> window_event(const SDL_WindowEvent& event) override;

private:
    VirtualDesktop(WindowTable& table, const DesktopGeometry& geometry,
                   std::unique_ptr<HostWindow> screen)
        : table_(table), geometry_(geometry), screen_(std::move(screen)) {}

    // Repaints `area` (desktop coordinates) from the kept pictures, bottom window first.
    void compose(const Rect& area);
    // The host window stands for the topmost shown task-list frame: its title, icon and close.
    const TopLevel* main_frame() const;
    void show_main_frame();

    WindowTable& table_;
    const DesktopGeometry& geometry_;
    std::unique_ptr<HostWindow> screen_;
};

} // namespace pm::sdl
