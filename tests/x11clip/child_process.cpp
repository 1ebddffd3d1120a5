// Child processes for tests: posix_spawn with pipes, timed waits through a pidfd, and reaping.
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

// Starts a program with its standard streams on pipes or /dev/null, exchanges data with it under a
// deadline, and collects its exit status exactly once. Spawning hands the parent's pipe ends and
// the pid to a ChildProcess, whose descriptors turn -1 when closed and whose stored status marks
// the process as reaped. Line reads and the bulk exchange share one buffer, so a caller can read a
// "ready" line first and still get the remaining output later. Timed loops fix a deadline once and
// recompute the time left before each poll.
extern char** environ;

namespace corvane::test {

namespace {

using Clock = std::chrono::steady_clock;

// Rounding up makes 0.4 ms left a 1 ms poll instead of a busy loop of zero waits. A passed
// deadline gives 0, because poll takes a negative timeout as "wait forever".
int remaining_ms(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<Millis>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Overrides go in first, then each inherited entry whose name isn't overridden. With "DISPLAY=:5"
// given, an inherited "DISPLAY=:0" is left out, so the child doesn't see two values for one name.
std::vector<std::string> merged_environment(const std::vector<std::string>& overrides) {
    std::vector<std::string> env = overrides;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view line = *entry;
        const std::string_view name = line.substr(0, line.find('='));
        const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) {
            return std::string_view(o).substr(0, o.find('=')) == name;
        });
        if (!replaced) {
            env.emplace_back(line);
        }
    }
    return env;
}

// Builds the null-terminated array that exec-style calls expect. The pointers lead into `strings`,
// which must stay alive and unchanged while the array is in use.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Resetting to -1 makes a second call harmless and keeps a reused descriptor number from being
// closed by mistake.
void close_fd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

std::optional<ChildProcess> ChildProcess::spawn(const SpawnOptions& options, std::string& error) {
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if ((options.in == ChildStdin::Pipe && ::pipe2(in, O_CLOEXEC) != 0) ||
        (options.out == ChildStdout::Pipe && ::pipe2(out, O_CLOEXEC) != 0)) {
        error = std::string("pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.in == ChildStdin::Pipe) {
        // dup2 leaves the copy without close-on-exec, while the original pipe ends vanish at exec.
        // The child therefore holds no stray write end that would hide end of file on its own
        // stdin.
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (options.out == ChildStdout::Pipe) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (options.err == ChildStderr::Null) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (options.pass_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, options.pass_fd, options.pass_as);
    }
    std::vector<std::string> argv_strings = options.argv;
    std::vector<std::string> env_strings = merged_environment(options.env);
    std::vector<char*> argv = pointers(argv_strings);
    std::vector<char*> env = pointers(env_strings);
    pid_t pid = -1;
    // Needs at least one argv entry. The call returns its error number directly, which is why
    // strerror gets `spawned` and not errno.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed on both paths. If the parent kept out[1], reading the child's
    // stdout would never reach end of file.
    close_fd(in[0]);
    close_fd(out[1]);
    if (spawned != 0) {
        close_fd(in[1]);
        close_fd(out[0]);
        error = "cannot start " + options.argv[0] + ": " + std::strerror(spawned);
        return std::nullopt;
    }
    return ChildProcess(pid, in[1], out[0]);
}

// The source is left with pid -1 and no descriptors, so its destructor neither closes the pipes
// nor kills the process that now belongs to the new object.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), in_(std::exchange(other.in_, -1)),
      out_(std::exchange(other.out_, -1)), buffered_(std::move(other.buffered_)),
      status_(other.status_) {}

ChildProcess::~ChildProcess() {
    close_in();
    close_out();
    // A stored status means the process was already reaped and its pid may belong to another one.
    // SIGKILL can't be caught, so the blocking waitpid that follows is expected to end soon.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

void ChildProcess::close_in() {
    close_fd(in_);
}

void ChildProcess::close_out() {
    close_fd(out_);
}

void ChildProcess::terminate(int signal) {
    // Besides reaped processes, this guards a moved-from object: kill with pid -1 would signal
    // every process we may signal.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, signal);
    }
}

std::optional<int> ChildProcess::wait(Millis timeout) {
    // A process can be reaped only once, so later calls answer from the stored status.
    if (status_) {
        return status_;
    }
    // A pidfd becomes readable when the process exits, so the wait is exact and not a sleep loop.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd >= 0) {
        pollfd fd{pidfd, POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(timeout.count()));
        ::close(pidfd);
    }
    int status = 0;
    // With a pidfd the waiting is already done, and WNOHANG returns 0 if the child still runs.
    // Without one, waitpid blocks until the child exits, whatever the timeout.
    const pid_t done = ::waitpid(pid_, &status, pidfd >= 0 ? WNOHANG : 0);
    if (done != pid_) {
        return std::nullopt;
    }
    // Death by signal is reported as a shell does: SIGKILL, number 9, gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

ProcessOutput ChildProcess::communicate(std::string_view input, Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    ProcessOutput result;
    if (in_ >= 0) {
        ::fcntl(in_, F_SETFL, O_NONBLOCK);
        if (input.empty()) {
            close_in();
        }
    }
    // Output that read_line took in beyond its last line comes first, so nothing is lost or
    // reordered.
    result.out = std::exchange(buffered_, {});
    char chunk[1 << 16];
    while ((in_ >= 0 || out_ >= 0) && Clock::now() < deadline) {
        // poll ignores negative descriptors, so a side that is already closed needs no special
        // case.
        pollfd fds[2] = {{in_, POLLOUT, 0}, {out_, POLLIN, 0}};
        if (::poll(fds, 2, remaining_ms(deadline)) <= 0) {
            continue;
        }
        if (in_ >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t wrote = ::write(in_, input.data(), input.size());
            if (wrote > 0) {
                input.remove_prefix(static_cast<std::size_t>(wrote));
            }
            // Closing stdin after the last byte gives the child its end of file. EAGAIN and EINTR
            // only mean trying again; other errors end the writing.
            if (input.empty() || (wrote < 0 && errno != EAGAIN && errno != EINTR)) {
                close_in();
            }
        }
        if (out_ >= 0 && (fds[1].revents & (POLLIN | POLLERR | POLLHUP))) {
            const ssize_t got = ::read(out_, chunk, sizeof chunk);
            if (got > 0) {
                result.out.append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close_out();
            }
        }
    }
    // The loop can end because stdout closed while the child still runs, so the exit gets whatever
    // time is left.
    result.exit_code = wait(Millis(remaining_ms(deadline)));
    if (!result.exit_code) {
        result.timed_out = true;
        terminate(SIGKILL);
        // This wait only reaps the killed child. Its status is not copied, so exit_code stays
        // empty and the output collected so far is kept.
        wait(Millis(5000));
    }
    return result;
}

std::optional<std::string> ChildProcess::read_line(Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const std::size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            // Bytes after the newline stay for the next call: "a\nb" returns "a" and keeps "b".
            buffered_.erase(0, end + 1);
            return line;
        }
        if (out_ < 0) {
            return std::nullopt;
        }
        pollfd fd{out_, POLLIN, 0};
        if (::poll(&fd, 1, remaining_ms(deadline)) <= 0) {
            return std::nullopt;
        }
        char chunk[4096];
        const ssize_t got = ::read(out_, chunk, sizeof chunk);
        if (got <= 0) {
            close_out();
            // Goes round once more and then returns nullopt through the closed descriptor. A last
            // line without '\n' stays in the buffer.
            continue;
        }
        buffered_.append(chunk, static_cast<std::size_t>(got));
    }
}

ProcessOutput run_process(SpawnOptions options, std::string_view input, Millis timeout) {
    options.in = ChildStdin::Pipe;
    options.out = ChildStdout::Pipe;
    std::string error;
    std::optional<ChildProcess> child = ChildProcess::spawn(options, error);
    if (!child) {
        // A failed start puts the reason in `out` with no exit code, and timed_out stays false.
        return {std::nullopt, error, false};
    }
    return child->communicate(input, timeout);
}

std::optional<std::string> find_in_path(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string folder(folders.substr(0, colon));
        // Drops the folder and its colon: "/a:/b" leaves "/b", and the last folder leaves nothing,
        // which ends the loop.
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
        const std::string candidate = folder + "/" + std::string(program);
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

// If the file can't be opened, getline stores nothing and the name stays empty.
std::string process_name(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace corvane::test
