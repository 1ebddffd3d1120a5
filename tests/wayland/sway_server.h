// A private sway on its headless backend for tests: started on demand, stopped when destroyed.
#pragma once

#include "child_process.h"

#include <memory>
#include <string>
#include <vector>

namespace corvane::test {

class SwayServer;

struct SwayStart {
    std::unique_ptr<SwayServer> server; // null when sway is missing or did not come up
    std::string error;                  // why, when server is null
};

class SwayServer {
public:
    // Runs sway with a runtime folder of its own (so that tests never share a compositor) and
    // waits until it offers a seat and the data-control protocol. sway refuses to run as
    // root: a root test runs it as the user CORVANE_SWAY_USER names (default corvane-sway).
    static SwayStart start();

    // The compositor process and its runtime folder are owned here.
    SwayServer(const SwayServer&) = delete;
    SwayServer& operator=(const SwayServer&) = delete;
    // Stops the compositor; its clients lose their connection.
    ~SwayServer();

    // The socket's full path: a display name for wl_display_connect and WAYLAND_DISPLAY.
    const std::string& socket() const { return socket_; }
    // XDG_RUNTIME_DIR and WAYLAND_DISPLAY for a client program, for SpawnOptions::env.
    std::vector<std::string> client_env() const;
    // Stops it now, as a crash would: no goodbye to the clients.
    void kill();

private:
    SwayServer(ChildProcess process, std::string folder, std::string socket)
        : process_(std::move(process)), folder_(std::move(folder)), socket_(std::move(socket)) {}

    std::optional<ChildProcess> process_;
    std::string folder_;
    std::string socket_;
};

} // namespace corvane::test
