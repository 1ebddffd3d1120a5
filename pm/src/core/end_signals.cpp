// SIGTERM, SIGINT and SIGHUP as the desktop's request to end the application.
#include "core/end_signals.h"

#include <array>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace pm {

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGINT, SIGHUP};

// Shared with the handler, which may run on any thread at any moment.
std::atomic<int> g_write_end{-1};
std::atomic<bool> g_requested{false};
std::array<struct sigaction, kEndSignals.size()> g_previous{};
int g_read_end = -1;

void on_end_signal(int signal) {
    if (g_requested.exchange(true)) {
        // The second one: end now, as the signal would have without us.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    const int saved_errno = errno;
    const char byte = 1;
    if (const int fd = g_write_end.load(); fd >= 0)
        static_cast<void>(::write(fd, &byte, 1));
    errno = saved_errno;
}

} // namespace

EndSignals::EndSignals() {
    assert(g_read_end < 0 && "one EndSignals at a time");
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_read_end = ends[0];
    g_write_end = ends[1];
    g_requested = false;
    struct sigaction action {};
    action.sa_handler = &on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        sigaction(kEndSignals[i], &action, &g_previous[i]);
}

EndSignals::~EndSignals() {
    if (g_read_end < 0)
        return;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        sigaction(kEndSignals[i], &g_previous[i], nullptr);
    ::close(g_write_end.exchange(-1));
    ::close(g_read_end);
    g_read_end = -1;
}

int EndSignals::wake_fd() const {
    return g_read_end;
}

bool EndSignals::take() {
    if (g_read_end < 0)
        return false;
    char bytes[16];
    bool got = false;
    while (::read(g_read_end, bytes, sizeof bytes) > 0)
        got = true;
    return got;
}

} // namespace pm
