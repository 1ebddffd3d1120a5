// libwayland-server with bare globals: a bound object gets no requests from the tests' clients.
#include "globals_server.h"

#include <wayland-server-core.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace corvane::test {

// Runs a small Wayland display on a background thread. The socket, display and globals are all set
// up before the thread starts, and from then until the destructor joins it only that thread works
// on the display. The stop flag is written by one thread while the other reads it, hence atomic.
struct GlobalsServer::State {
    wl_display* display = nullptr;
    std::string folder;
    std::atomic<bool> stop = false;
    std::thread thread;
};

namespace {

void bind_global(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    const auto* interface = static_cast<const wl_interface*>(data);
    wl_resource* resource = wl_resource_create(client, interface, static_cast<int>(version), id);
    if (!resource) {
        wl_client_post_no_memory(client);
    }
}

} // namespace

std::unique_ptr<GlobalsServer> GlobalsServer::start(std::vector<Global> globals) {
    auto state = std::make_unique<State>();
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char folder[] = "/tmp/corvane-globals-XXXXXX";
    if (!::mkdtemp(folder)) {
        return nullptr;
    }
    state->folder = folder;
    const std::string socket = state->folder + "/wayland-0";
    // A socket of our own, so that no runtime folder of the environment is involved.
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy adds no terminator; the zeroed address and the byte held back provide it.
    socket.copy(address.sun_path, sizeof address.sun_path - 1);
    state->display = wl_display_create();
    // The checks stop at the first failure. Once the last call succeeds, the display owns the
    // descriptor and closes it.
    if (listening < 0 || !state->display ||
        ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, 8) != 0 || wl_display_add_socket_fd(state->display, listening) != 0) {
        if (listening >= 0) {
            ::close(listening);
        }
        if (state->display) {
            wl_display_destroy(state->display);
        }
        std::filesystem::remove_all(state->folder);
        return nullptr;
    }
    for (const Global& global : globals) {
        wl_global_create(state->display, global.interface, global.version,
                         const_cast<wl_interface*>(global.interface), bind_global);
    }
    // The thread refers to the State on the heap, which stays put when the unique_ptr is moved
    // below.
    State& s = *state;
    s.thread = std::thread([&s] {
        wl_event_loop* loop = wl_display_get_event_loop(s.display);
        while (!s.stop) {
            // Waits at most 20 ms for events, so a stop is noticed without a wake-up.
            wl_event_loop_dispatch(loop, 20);
            wl_display_flush_clients(s.display);
        }
    });
    std::unique_ptr<GlobalsServer> server(new GlobalsServer(std::move(state)));
    server->socket_ = socket;
    return server;
}

GlobalsServer::GlobalsServer(std::unique_ptr<State> state) : state_(std::move(state)) {}

GlobalsServer::~GlobalsServer() {
    // The join must come before the display is destroyed, as the loop still uses it.
    state_->stop = true;
    state_->thread.join();
    wl_display_destroy_clients(state_->display);
    wl_display_destroy(state_->display);
    std::error_code ignored;
    std::filesystem::remove_all(state_->folder, ignored);
}

} // namespace corvane::test
