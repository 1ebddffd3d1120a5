// Locates a clipboard keeper and starts it with posix_spawn, the text going through a socket.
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

namespace pm::cliptext {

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

std::vector<std::filesystem::path> keeper_candidates(const KeeperProgram& keeper,
                                                     const std::filesystem::path& executable) {
    const std::filesystem::path folder = executable.parent_path();
    return {
        folder / keeper.name,
        folder.parent_path() / "libexec" / "corvane" / keeper.name,
        std::filesystem::path(keeper.installed),
        std::filesystem::path(keeper.built),
    };
}

std::optional<std::filesystem::path> find_keeper(const KeeperProgram& keeper) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    for (const std::filesystem::path& candidate : keeper_candidates(keeper, error ? "" : self)) {
        if (!candidate.empty() && ::access(candidate.c_str(), X_OK) == 0 &&
            std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

KeeperLaunch launch_keeper(const std::filesystem::path& keeper,
                           const std::vector<std::string>& arguments, std::string_view text) {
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
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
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

namespace {

std::optional<std::string> receive_text(int fd) {
    std::string input;
    std::size_t size = 0;
    for (;;) {
        input.resize(size + (std::size_t{1} << 20));
        const ssize_t got = ::read(fd, input.data() + size, input.size() - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    input.resize(size);
    std::uint64_t announced = 0;
    if (input.size() < sizeof announced) {
        return std::nullopt;
    }
    std::memcpy(&announced, input.data(), sizeof announced);
    if (input.size() - sizeof announced != announced) {
        return std::nullopt;
    }
    input.erase(0, sizeof announced);
    return input;
}

} // namespace

std::optional<std::string> detach_and_receive_text() {
    // The program that started us waits only for this first process, so the keeper outlives
    // it without becoming its zombie, and leaves its session and working folder.
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child > 0) {
        _exit(0);
    }
    ::setsid();
    if (::chdir("/") != 0) {
        return std::nullopt;
    }
    ::signal(SIGPIPE, SIG_IGN);
    std::optional<std::string> text = receive_text(STDIN_FILENO);
    ::close(STDIN_FILENO);
    return text;
}

} // namespace pm::cliptext
