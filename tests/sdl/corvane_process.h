// The real executable in a process of its own, for the tests that run it on a private Xvfb, and
// what they read of its window.
// CORVANE_EXE names the executable (the test target defines it).
#pragma once

#include "child_process.h"
#include "x_probe.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace corvane::test {

inline constexpr const char* kTitle = "Corvane Clipboard extension";
// Long enough for a loaded machine to start the program and show its window.
inline constexpr Millis kStartPatience{20000};

// How the program ended.
struct Ended {
    bool exited = false;
    int code = -1;
    int signal = 0;
    Millis after{0};    // from the moment the test waited for the end
    Millis cpu_used{0}; // the process's CPU time in all
    std::string err;    // what it wrote on stderr
};

// The program in a process of its own, with exactly the environment given (so that a test can
// leave DISPLAY out), stderr in a file.
class Corvane {
public:
    // `profile` (when not empty) is the user profile's text before the program starts.
    explicit Corvane(std::map<std::string, std::string> env, const std::string& profile = {})
        : err_path_(folder_.file("stderr")) {
        if (!profile.empty())
            std::ofstream(ini()) << profile;
        env.emplace("PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
        // A sanitizer build's settings (the leak suppressions for the system's libraries).
        for (const char* kept : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(kept))
                env.emplace(kept, value);
        env.emplace("HOME", folder_.path().string());
        env.emplace("USER_INI", ini());
        std::vector<std::string> lines;
        for (const auto& [name, value] : env)
            lines.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& line : lines)
            envp.push_back(line.data());
        envp.push_back(nullptr);
        std::string exe = CORVANE_EXE;
        char* argv[] = {exe.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Corvane() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Corvane(const Corvane&) = delete;
    Corvane& operator=(const Corvane&) = delete;

    pid_t pid() const { return pid_; }
    std::string ini() const { return folder_.file("user-profile.ini"); }

    // CPU time used so far, from /proc.
    Millis cpu_now() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const std::size_t after_name = text.rfind(')');
        if (after_name == std::string::npos)
            return Millis(0);
        std::istringstream fields(text.substr(after_name + 2));
        std::string skip;
        for (int i = 0; i < 11; ++i) // state .. cmajflt: fields 3 to 13
            fields >> skip;
        long utime = 0, stime = 0;
        fields >> utime >> stime;
        return Millis((utime + stime) * 1000 / sysconf(_SC_CLK_TCK));
    }

    // Waits for the end; nullopt when the program still runs after `timeout`.
    std::optional<Ended> wait(Millis timeout) {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            int status = 0;
            rusage usage{};
            const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
            const auto waited =
                std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
            if (done == pid_) {
                ended_ = true;
                Ended e;
                e.exited = WIFEXITED(status);
                e.code = e.exited ? WEXITSTATUS(status) : -1;
                e.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                e.after = waited;
                e.cpu_used = Millis(usage.ru_utime.tv_sec * 1000 + usage.ru_utime.tv_usec / 1000 +
                                    usage.ru_stime.tv_sec * 1000 + usage.ru_stime.tv_usec / 1000);
                e.err = pm::test::file_bytes(err_path_);
                return e;
            }
            if (waited >= timeout)
                return std::nullopt;
            std::this_thread::sleep_for(Millis(10));
        }
    }

private:
    pm::test::TempFolder folder_;
    std::string err_path_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

// The left edges of the status line's fields on the X screen, left to right: each field's
// sunken frame has a dark gray left edge just inside a pale gray outline.
inline std::vector<int> status_field_edges(XProbe& probe, const XPlace& frame) {
    std::vector<int> edges;
    // The frame's own border has the same colours: only the inside is looked at.
    constexpr int kBorder = 5;
    for (int dy = 8; dy < 24 && edges.size() != 4; ++dy) {
        edges.clear();
        const int y = frame.y + frame.height - dy;
        for (int x = frame.x + kBorder; x < frame.x + frame.width - kBorder; ++x)
            if (probe.pixel(x, y) == 0x808080u && probe.pixel(x - 1, y) == 0xCCCCCCu)
                edges.push_back(x);
    }
    return edges;
}

// Waits until `done` holds, for as long as a loaded machine may need; false when it never did.
inline bool eventually(const std::function<bool()>& done, Millis patience = kStartPatience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(Millis(20));
    }
    return true;
}

// A private Xvfb for each test, and a probe of what it shows; skipped where there is no Xvfb.
class OnPrivateX : public ::testing::Test {
protected:
    void SetUp() override {
        XvfbStart started = XvfbServer::start();
        if (!started.server)
            GTEST_SKIP() << started.error;
        x_ = std::move(started.server);
        probe_ = XProbe::connect(*x_);
        ASSERT_TRUE(probe_);
    }

    std::unique_ptr<XvfbServer> x_;
    std::unique_ptr<XProbe> probe_;
};

} // namespace corvane::test
