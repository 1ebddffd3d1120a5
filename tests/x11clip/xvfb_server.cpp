// Starts Xvfb with -displayfd, so that it picks a free display and tells us which.
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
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
