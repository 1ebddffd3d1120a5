// Starts helper programs for tests (X servers, xclip, fake clipboard owners) and reaps them.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::test {

using Millis = std::chrono::milliseconds;

enum class ChildStdin { Pipe, Null };
enum class ChildStdout { Pipe, Null };
enum class ChildStderr { Inherit, Null };

struct SpawnOptions {
    std::vector<std::string> argv; // argv[0] is looked up in PATH unless it has a '/'
    std::vector<std::string> env;  // "NAME=value" entries that replace or extend ours
    ChildStdin in = ChildStdin::Null;
    ChildStdout out = ChildStdout::Null;
    ChildStderr err = ChildStderr::Inherit;
    int pass_fd = -1; // one of our descriptors to hand over ...
    int pass_as = -1; // ... under this number in the child
};

struct ProcessOutput {
    std::optional<int> exit_code; // nullopt: killed by a signal, or it overran the timeout
    std::string out;
    bool timed_out = false;
};

class ChildProcess {
public:
    // Fails (with the reason in error) when the program cannot be started.
    static std::optional<ChildProcess> spawn(const SpawnOptions& options, std::string& error);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) = delete;
    // One owner reaps the process, so no copies.
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills the process if it still runs, and reaps it.
    ~ChildProcess();

    pid_t pid() const { return pid_; }

    // Writes input to stdin (then closes it) while collecting stdout, until the child closes
    // stdout and exits or the timeout passes (the child is then killed).
    ProcessOutput communicate(std::string_view input, Millis timeout);
    // One line of stdout without its '\n'; nullopt at end of file or timeout.
    std::optional<std::string> read_line(Millis timeout);
    // The exit status once the child has exited; nullopt if it still runs after timeout.
    std::optional<int> wait(Millis timeout);
    void terminate(int signal);

private:
    ChildProcess(pid_t pid, int in, int out) : pid_(pid), in_(in), out_(out) {}
    void close_in();
    void close_out();

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffered_; // stdout read past the last line returned
    std::optional<int> status_;
};

// Starts the program with input on stdin and returns its stdout and exit code.
ProcessOutput run_process(SpawnOptions options, std::string_view input, Millis timeout);

// The full path of an executable found in PATH.
std::optional<std::string> find_in_path(std::string_view program);

// The process's name as the kernel shows it (at most 15 characters); empty if it has gone.
std::string process_name(pid_t pid);

} // namespace corvane::test
