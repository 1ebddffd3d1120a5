// A compositor that offers globals and nothing else: enough for a client to choose among them.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct wl_interface;

namespace corvane::test {

class GlobalsServer {
public:
    struct Global {
        const wl_interface* interface;
        int version;
    };
    // Listens on a socket of its own and serves on a thread of its own; null when it cannot.
    static std::unique_ptr<GlobalsServer> start(std::vector<Global> globals);

    // Owns its thread and its display.
    GlobalsServer(const GlobalsServer&) = delete;
    GlobalsServer& operator=(const GlobalsServer&) = delete;
    ~GlobalsServer();

    // The socket's full path, for wl_display_connect and WAYLAND_DISPLAY.
    const std::string& socket() const { return socket_; }

private:
    struct State;
    explicit GlobalsServer(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
    std::string socket_;
};

} // namespace corvane::test
