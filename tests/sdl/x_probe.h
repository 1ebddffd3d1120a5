// What the SDL host's tests see of the X server from outside: windows, pixels, xdotool.
#pragma once

#include "child_process.h"
#include "xvfb_server.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane::test {

struct XPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const XPlace&, const XPlace&) = default;
};

class XProbe {
public:
    // Null when the display cannot be opened.
    static std::unique_ptr<XProbe> connect(const XvfbServer& x);
    // Owns an xcb connection.
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;
    ~XProbe();

    // The one window whose name is exactly `title` (of process `pid`, when it is not 0), waiting
    // up to `timeout` for it to appear.
    std::optional<xcb_window_t> find_window(const std::string& title, Millis timeout,
                                            pid_t pid = 0);
    // What xprop says of one property of a window, and what xwininfo says of the window.
    std::string property(xcb_window_t window, const char* name);
    std::string root_property(const char* name);
    std::string info(xcb_window_t window);
    // The window that the window manager names active (_NET_ACTIVE_WINDOW), 0 for none.
    xcb_window_t active_window();
    // A window's place on the screen, as xwininfo reports it.
    std::optional<XPlace> place(xcb_window_t window);
    // The colour on the screen at a point, 0xRRGGBB.
    std::optional<std::uint32_t> pixel(int x, int y);
    // The colours of an area of the screen, row by row from its top; empty when it cannot be read.
    std::vector<std::uint32_t> pixels(const XPlace& area);
    // The children of the root window that are mapped and viewable, bottom to top: the
    // top-level windows the user sees, pop-up menus among them.
    std::vector<xcb_window_t> viewable_windows();
    // The pointer's picture as the X server shows it now (XFixes): size, hot spot, pixels.
    std::optional<std::vector<std::uint32_t>> cursor_image();
    // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
    void request_close(xcb_window_t window);
    // Asks the window manager to maximise the window or to give it back its normal size, as
    // its own keys do (_NET_WM_STATE, both directions at once).
    void request_maximized(xcb_window_t window, bool maximized);
    // Runs xdotool with these arguments on the display; true when it succeeded.
    bool xdotool(std::vector<std::string> args);
    // Starts xdotool without waiting for it, for input that the client under test must handle
    // while xdotool still runs (a key on a remapped spare key code).
    std::optional<ChildProcess> start_xdotool(std::vector<std::string> args);

private:
    XProbe(const XvfbServer& x, xcb_connection_t* connection, xcb_window_t root)
        : x_(x), connection_(connection), root_(root) {}
    xcb_atom_t atom(const char* name);

    const XvfbServer& x_;
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

} // namespace corvane::test
