// Locates corvane-clipboard-keeper and starts it with posix_spawn, the text going through a socket.
#include "keeper_launch.h"

#include "unique_fd.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

extern char** environ;

namespace pm::x11 {

namespace {

// posix_spawn's attribute and file-action objects, released on every path.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
};

std::string errno_text(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

bool send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL: a keeper that died must not take us down with SIGPIPE.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

} // namespace

std::vector<std::filesystem::path> keeper_candidates(const std::filesystem::path& executable) {
    const std::filesystem::path folder = executable.parent_path();
    return {
        folder / kKeeperName,
        folder.parent_path() / "libexec" / "corvane" / kKeeperName,
        std::filesystem::path(CORVANE_KEEPER_INSTALL_PATH),
        std::filesystem::path(CORVANE_KEEPER_BUILD_PATH),
    };
}

std::optional<std::filesystem::path> find_keeper() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    for (const std::filesystem::path& candidate : keeper_candidates(error ? "" : self)) {
        if (!candidate.empty() && ::access(candidate.c_str(), X_OK) == 0 &&
            std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

KeeperLaunch launch_keeper(const std::filesystem::path& keeper, const std::string& display,
                           xcb_timestamp_t acquired, std::string_view text) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        return {errno_text("socketpair", errno)};
    }
    UniqueFd ours(pair[0]);
    UniqueFd theirs(pair[1]);

    SpawnSetup setup;
    // The keeper must not inherit our thread's blocked signals or ignored SIGPIPE.
    sigset_t none;
    sigemptyset(&none);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &pipe_signal);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // stdin is the text; stdout and stderr must not hold a terminal or a log pipe open for
    // as long as the keeper lives.
    posix_spawn_file_actions_adddup2(&setup.actions, theirs.get(), STDIN_FILENO);
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const std::string program = keeper.string();
    const std::string time = std::to_string(acquired);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(display.c_str()),
                    const_cast<char*>(time.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv, environ);
    if (spawned != 0) {
        return {errno_text("cannot start the clipboard keeper", spawned)};
    }
    theirs.reset();
    // The size goes first, so that a keeper whose sender died half way keeps nothing rather
    // than a partial text.
    const std::uint64_t size = text.size();
    const bool sent = send_all(ours.get(), {reinterpret_cast<const char*>(&size), sizeof size}) &&
                      send_all(ours.get(), text);
    ours.reset();
    // The keeper detaches at once (its first child carries on), so this wait is short and
    // leaves no zombie behind.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {"the clipboard keeper refused to start"};
    }
    if (!sent) {
        return {"the clipboard keeper did not take the whole text"};
    }
    return {};
}

} // namespace pm::x11
