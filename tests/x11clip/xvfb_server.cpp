// Starts Xvfb with -displayfd, so that it picks a free display and tells us which.
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace corvane::test {

namespace {

// Xvfb needs well under a second here; a loaded CI machine gets more.
constexpr Millis kStartTimeout{20000};

} // namespace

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
    return {std::unique_ptr<XvfbServer>(new XvfbServer(std::move(*process), ":" + number)), {}};
}

XvfbServer::~XvfbServer() {
    process_.terminate(SIGTERM);
    if (!process_.wait(Millis(5000))) {
        process_.terminate(SIGKILL);
        process_.wait(Millis(5000));
    }
}

} // namespace corvane::test
