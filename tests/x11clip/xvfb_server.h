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
    // Runs "Xvfb -displayfd N -nolisten tcp -noreset" and waits until it accepts clients.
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

private:
    XvfbServer(ChildProcess process, std::string display)
        : process_(std::move(process)), display_(std::move(display)) {}

    ChildProcess process_;
    std::string display_;
};

} // namespace corvane::test
