// A private Xvfb on a free display for tests: started on demand, stopped when destroyed.
#pragma once

#include "child_process.h"

#include <memory>
#include <string>

namespace corvane::test {

class XvfbServer;

struct XvfbStart {
    std::unique_ptr<XvfbServer> server; // null when Xvfb is missing or did not come up
    std::string error;                  // why, when server is null
};

class XvfbServer {
public:
    // Runs "Xvfb -displayfd N -nolisten tcp -noreset" and waits until it accepts clients. With
    // CORVANE_DESKTOP_WM=openbox a window manager runs on it too, started before this returns
    // and waited for until it has taken the screen, so tests meet a desktop as users do.
    static XvfbStart start();

    // The X server process is owned here.
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    // Stops the server; its clients lose their connection.
    ~XvfbServer();

    // The display name for xcb_connect and $DISPLAY, e.g. ":3".
    const std::string& display() const { return display_; }
    // "DISPLAY=:3", for SpawnOptions::env.
    std::string display_env() const { return "DISPLAY=" + display_; }
    // The window manager that runs on the server ("openbox"), empty on a bare server.
    const std::string& window_manager() const { return window_manager_name_; }

private:
    XvfbServer(ChildProcess process, std::string display)
        : process_(std::move(process)), display_(std::move(display)) {}
    // Empty when it runs and has taken the screen, else why not.
    std::string start_window_manager(const std::string& name);

    ChildProcess process_;
    std::string display_;
    std::optional<ChildProcess> window_manager_;
    std::string window_manager_name_;
};

} // namespace corvane::test
