// What a user sees on the X screen, read for the desktop tests: pictures of its parts, the
// menus on show and the windows by their titles.
#pragma once

#include "x_probe.h"
#include "xvfb_server.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane::test {

// A part of the screen as it was when it was grabbed: 0xRRGGBB, rows top to bottom.
struct ScreenPart {
    XPlace place;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[std::size_t(y - place.y) * std::size_t(place.width) +
                      std::size_t(x - place.x)];
    }
    friend bool operator==(const ScreenPart&, const ScreenPart&) = default;
};

// The smallest rectangle (screen coordinates) that holds every pixel in which two grabs of
// the same place differ; nullopt when they are equal.
std::optional<XPlace> difference(const ScreenPart& before, const ScreenPart& after);

class XScreen {
public:
    // Null when the display cannot be opened.
    static std::unique_ptr<XScreen> connect(const XvfbServer& x);
    // Owns an xcb connection.
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;
    ~XScreen();

    std::optional<ScreenPart> grab(const XPlace& place);
    // The pop-up windows on the screen (override-redirect, as menus are), bottom first.
    std::vector<XPlace> menus();
    // The place of the one window on show whose name is exactly `title` (a window manager's
    // frame around it is not counted), or nullopt.
    std::optional<XPlace> shown_window(const std::string& title);
    // The name of the window that has the X keyboard focus (empty for none or the root).
    std::string focused_name();
    // Whether the window shown with title `upper` is stacked above the one with `lower`.
    bool stacked_above(const std::string& upper, const std::string& lower);

private:
    XScreen(xcb_connection_t* connection, xcb_window_t root)
        : connection_(connection), root_(root) {}
    std::optional<XPlace> place_on_screen(xcb_window_t window);
    std::string name(xcb_window_t window);
    std::vector<xcb_window_t> children(xcb_window_t window);
    // The shown windows named `title`, each with the child of the root that holds it.
    struct Found {
        xcb_window_t window;
        xcb_window_t top;
    };
    std::vector<Found> find_shown(const std::string& title);

    xcb_connection_t* connection_;
    xcb_window_t root_;
};

} // namespace corvane::test
