// The SDL host's test fixture: a private Xvfb, the host on SDL's x11 driver, and event waits.
#pragma once

#include "x_probe.h"
#include "xvfb_server.h"

#include "sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::test {

// Long enough for a loaded machine; an event that never comes still ends the test.
inline constexpr Millis kEventPatience{20000};
// How long to listen for an event that must not come.
inline constexpr Millis kQuietPeriod{400};

class SdlHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The clipboard agent answers quickly and leaves nothing behind, unless a test says so.
    static pm::sdl::SdlHostOptions test_options();
    pm::sdl::SdlHost& start_host(const pm::sdl::SdlHostOptions& options = test_options());

    // A top-level window filled with one colour, created, titled, presented and shown as pm
    // does it; a frame with FCF_TASKLIST unless another role is given. Returns its X window.
    xcb_window_t show_window(pm::TopLevelId id, pm::Rect rect, const std::string& title,
                             std::uint32_t rgb,
                             pm::sdl::WindowKind kind = pm::sdl::WindowKind::TaskListFrame);
    // Colours part of the test's surface of a window and presents only `damaged`.
    void paint(pm::TopLevelId id, pm::Rect surface_rect, std::uint32_t rgb, pm::Rect damaged);

    // Host events until one satisfies `accept` (returned); the others go to `skipped`.
    std::optional<pm::HostEvent> wait_for(const std::function<bool(const pm::HostEvent&)>& accept,
                                          Millis timeout = kEventPatience,
                                          std::vector<pm::HostEvent>* skipped = nullptr);
    template <class Event>
    std::optional<Event> wait_for(Millis timeout = kEventPatience) {
        std::optional<pm::HostEvent> event = wait_for(
            [](const pm::HostEvent& e) { return std::holds_alternative<Event>(e); }, timeout);
        return event ? std::optional<Event>(std::get<Event>(*event)) : std::nullopt;
    }

    std::unique_ptr<XvfbServer> x_;
    std::unique_ptr<XProbe> probe_;
    std::unique_ptr<pm::sdl::SdlHost> host_;

private:
    struct TestSurface {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };
    std::map<pm::TopLevelId, TestSurface> surfaces_;
};

} // namespace corvane::test
