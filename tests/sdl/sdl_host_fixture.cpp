// A private Xvfb per test, SDL on its x11 driver there, and helpers that play pm and wait.
#include "sdl_host_fixture.h"

#include <csignal>
#include <cstdlib>

namespace corvane::test {

void SdlHostTest::SetUp() {
    // A helper that exits before taking all its input (an xclip that cannot reach the display)
    // must fail the test, not kill it with SIGPIPE and leave its X server behind.
    ::signal(SIGPIPE, SIG_IGN);
    XvfbStart start = XvfbServer::start();
    ASSERT_TRUE(start.server) << start.error;
    x_ = std::move(start.server);
    probe_ = XProbe::connect(*x_);
    ASSERT_TRUE(probe_) << "cannot open " << x_->display();
    ::setenv("DISPLAY", x_->display().c_str(), 1);
    // The desktop's own compositor (a developer's session) is not the private X server's.
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    // The private X server has no session bus; without an address libdbus would try to start
    // one for SDL's input-method support (and leaks a buffer when that fails).
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    ::unsetenv("CORVANE_SCALE");
    ::unsetenv("CORVANE_DESKTOP");
}

void SdlHostTest::TearDown() {
    host_.reset();
    probe_.reset();
    x_.reset();
}

pm::sdl::SdlHostOptions SdlHostTest::test_options() {
    pm::sdl::SdlHostOptions options;
    options.clipboard.agent.timeout = Millis(700);
    options.clipboard.agent.exit_handoff = pm::cliptext::ExitHandoff::DropText;
    return options;
}

pm::sdl::SdlHost& SdlHostTest::start_host(const pm::sdl::SdlHostOptions& options) {
    std::string error;
    host_ = pm::sdl::SdlHost::create(options, error);
    if (!host_) {
        throw std::runtime_error("the SDL host did not start: " + error);
    }
    return *host_;
}

xcb_window_t SdlHostTest::show_window(pm::TopLevelId id, pm::Rect rect, const std::string& title,
                                      std::uint32_t rgb, pm::sdl::WindowKind kind) {
    TestSurface& surface = surfaces_[id];
    surface.width = rect.width();
    surface.height = rect.height();
    surface.pixels.assign(std::size_t(surface.width) * surface.height, rgb);
    host_->window_created(id, rect);
    switch (kind) {
    case pm::sdl::WindowKind::TaskListFrame:
        host_->window_task_list(id, pm::TaskList::Listed);
        break;
    case pm::sdl::WindowKind::Utility: break;
    case pm::sdl::WindowKind::Menu: host_->window_role(id, pm::WindowRole::Menu, 0); break;
    case pm::sdl::WindowKind::Dialog: host_->window_role(id, pm::WindowRole::Dialog, 0); break;
    }
    host_->window_title(id, title);
    const pm::Rect whole{0, 0, surface.width, surface.height};
    host_->present(id, {surface.pixels.data(), surface.width, surface.height, surface.width},
                   std::span(&whole, 1));
    host_->window_shown(id, pm::Visibility::Shown);
    const pm::TopLevelId order[] = {id};
    host_->window_order(order, id);
    const std::optional<xcb_window_t> window = probe_->find_window(title, kEventPatience);
    if (!window) {
        throw std::runtime_error("no X window called " + title + " appeared");
    }
    return *window;
}

void SdlHostTest::paint(pm::TopLevelId id, pm::Rect surface_rect, std::uint32_t rgb,
                        pm::Rect damaged) {
    TestSurface& surface = surfaces_.at(id);
    for (int y = surface_rect.y0; y < surface_rect.y1; ++y) {
        for (int x = surface_rect.x0; x < surface_rect.x1; ++x) {
            surface.pixels[std::size_t(y) * surface.width + x] = rgb;
        }
    }
    host_->present(id, {surface.pixels.data(), surface.width, surface.height, surface.width},
                   std::span(&damaged, 1));
}

std::optional<pm::HostEvent>
SdlHostTest::wait_for(const std::function<bool(const pm::HostEvent&)>& accept, Millis timeout,
                      std::vector<pm::HostEvent>* skipped) {
    const pm::Millis deadline = host_->now() + static_cast<pm::Millis>(timeout.count());
    while (host_->now() < deadline) {
        std::optional<pm::HostEvent> event = host_->wait_event(deadline);
        if (!event) {
            continue;
        }
        if (accept(*event)) {
            return event;
        }
        if (skipped) {
            skipped->push_back(std::move(*event));
        }
    }
    return std::nullopt;
}

} // namespace corvane::test
