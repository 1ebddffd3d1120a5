// Starts Xvfb with -displayfd, so that it picks a free display and tells us which.
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace corvane::test {

namespace {

// Xvfb needs well under a second here; a loaded CI machine gets more.
constexpr Millis kStartTimeout{20000};

// A window manager has taken the screen once the root window names its check window.
bool window_manager_runs(const std::string& xprop, const std::string& display) {
    SpawnOptions options;
    options.argv = {xprop, "-display", display, "-root", "_NET_SUPPORTING_WM_CHECK"};
    options.err = ChildStderr::Null;
    const ProcessOutput output = run_process(options, "", Millis(5000));
    return output.exit_code == 0 && output.out.find("window id #") != std::string::npos;
}

// A manager that has taken the screen may still be starting up and lose the windows mapped
// meanwhile: it is ready once it maps a window of ours (its MapNotify comes only then). The
// window is mapped anew until then, since a lost request is not answered later.
bool window_manager_maps_windows(const std::string& display, Millis timeout) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                      &events);
    bool mapped = false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!mapped && std::chrono::steady_clock::now() < deadline) {
        xcb_unmap_window(connection, window);
        xcb_map_window(connection, window);
        xcb_flush(connection);
        const auto retry = std::chrono::steady_clock::now() + Millis(200);
        while (!mapped && std::chrono::steady_clock::now() < retry) {
            if (::poll(&fd, 1, 20) < 0 && errno != EINTR) {
                break;
            }
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                mapped = mapped || (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
                std::free(event);
            }
        }
    }
    xcb_destroy_window(connection, window);
    xcb_disconnect(connection);
    return mapped;
}

} // namespace

std::string XvfbServer::start_window_manager(const std::string& name) {
    if (name != "openbox") {
        return "CORVANE_DESKTOP_WM=" + name + ": the tests know only openbox";
    }
    const std::optional<std::string> program = find_in_path(name);
    const std::optional<std::string> xprop = find_in_path("xprop");
    if (!program || !xprop) {
        return "CORVANE_DESKTOP_WM=openbox needs openbox and xprop (Debian: apt-get install "
               "openbox x11-utils)";
    }
    SpawnOptions options;
    options.argv = {*program, "--sm-disable"};
    options.env = {display_env()};
    options.err = ChildStderr::Null;
    std::string error;
    std::optional<ChildProcess> started = ChildProcess::spawn(options, error);
    if (!started) {
        return error;
    }
    window_manager_.emplace(std::move(*started));
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!window_manager_runs(*xprop, display_)) {
        if (window_manager_->wait(Millis(0)) || std::chrono::steady_clock::now() > deadline) {
            return name + " did not take the screen within " +
                   std::to_string(kStartTimeout.count()) + " ms";
        }
        std::this_thread::sleep_for(Millis(20));
    }
    if (!window_manager_maps_windows(display_, kStartTimeout)) {
        return name + " took the screen but did not map a window within " +
               std::to_string(kStartTimeout.count()) + " ms";
    }
    window_manager_name_ = name;
    return {};
}

XvfbStart XvfbServer::start() {
    const std::optional<std::string> xvfb = find_in_path("Xvfb");
    if (!xvfb) {
        return {nullptr, "Xvfb is not installed (Debian: apt-get install xvfb); the X11 tests "
                         "need it and cannot run without it"};
    }
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        return {nullptr, std::string("pipe: ") + std::strerror(errno)};
    }
    // The number the child sees must differ from both pipe ends, so that dup2 really copies.
    int child_fd = 3;
    while (child_fd == pipe_fds[0] || child_fd == pipe_fds[1]) {
        ++child_fd;
    }
    SpawnOptions options;
    options.argv = {*xvfb,       "-displayfd", std::to_string(child_fd),
                    "-nolisten", "tcp",        "-noreset",
                    "-screen",   "0",          "1280x1024x24"};
    options.err = ChildStderr::Null;
    options.pass_fd = pipe_fds[1];
    options.pass_as = child_fd;
    std::string error;
    std::optional<ChildProcess> process = ChildProcess::spawn(options, error);
    ::close(pipe_fds[1]);
    if (!process) {
        ::close(pipe_fds[0]);
        return {nullptr, error};
    }
    // Xvfb writes the display number and a newline once it listens.
    std::string number;
    pollfd fd{pipe_fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&fd, 1, static_cast<int>(kStartTimeout.count())) > 0 &&
           ::read(fd.fd, &c, 1) == 1 && c != '\n') {
        number.push_back(c);
    }
    ::close(pipe_fds[0]);
    if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0]))) {
        return {nullptr, "Xvfb did not report a display within " +
                             std::to_string(kStartTimeout.count()) + " ms"};
    }
    std::unique_ptr<XvfbServer> server(new XvfbServer(std::move(*process), ":" + number));
    if (const char* wm = std::getenv("CORVANE_DESKTOP_WM"); wm && *wm) {
        if (std::string why = server->start_window_manager(wm); !why.empty()) {
            return {nullptr, why};
        }
    }
    return {std::move(server), {}};
}

XvfbServer::~XvfbServer() {
    // The window manager goes first, so that it never sees its server vanish under it.
    if (window_manager_) {
        window_manager_->terminate(SIGTERM);
        window_manager_->wait(Millis(5000));
    }
    process_.terminate(SIGTERM);
    if (!process_.wait(Millis(5000))) {
        process_.terminate(SIGKILL);
        process_.wait(Millis(5000));
    }
}

} // namespace corvane::test
