// The real executable on a private Xvfb: how it ends when it is asked to by a signal, when its
// display goes away, and when it has no display at all.
#include "clipboard_fixture.h"
#include "x_probe.h"
#include "xvfb_server.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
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
namespace {

using std::chrono::steady_clock;

constexpr const char* kTitle = "Corvane Clipboard extension";
// Long enough for a loaded machine to start the program and show its window.
constexpr Millis kStartPatience{20000};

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
    explicit Corvane(std::map<std::string, std::string> env) : err_path_(folder_.file("stderr")) {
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
        const auto start = steady_clock::now();
        for (;;) {
            int status = 0;
            rusage usage{};
            const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
            const auto waited = std::chrono::duration_cast<Millis>(steady_clock::now() - start);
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

class ProgramOnX : public ::testing::Test {
protected:
    void SetUp() override {
        XvfbStart started = XvfbServer::start();
        if (!started.server)
            GTEST_SKIP() << started.error;
        x_ = std::move(started.server);
        probe_ = XProbe::connect(*x_);
        ASSERT_TRUE(probe_);
    }

    // The program on the test's display, once its window is up.
    std::unique_ptr<Corvane> start_program() {
        auto program = std::make_unique<Corvane>(std::map<std::string, std::string>{
            {"DISPLAY", x_->display()}, {"SDL_VIDEODRIVER", "x11"}, {"CORVANE_SCALE", "1"}});
        EXPECT_GT(program->pid(), 0);
        window_ = probe_->find_window(kTitle, kStartPatience);
        EXPECT_TRUE(window_) << "the program's window did not appear";
        return program;
    }

    std::unique_ptr<XvfbServer> x_;
    std::unique_ptr<XProbe> probe_;
    std::optional<xcb_window_t> window_;
};

class EndSignalOnX : public ProgramOnX, public ::testing::WithParamInterface<int> {};

TEST_P(EndSignalOnX, EndsTheProgramWithItsSettingsSaved) {
    std::unique_ptr<Corvane> program = start_program();
    ASSERT_TRUE(window_);
    ASSERT_TRUE(probe_->xdotool({"windowmove", "--sync", std::to_string(*window_), "200", "150"}));
    // The program hears of the move from the X server as the host's move of its frame; a
    // second is ample for that on a loaded machine. The signal must then save it.
    std::this_thread::sleep_for(Millis(1000));
    ::kill(program->pid(), GetParam());
    const std::optional<Ended> end = program->wait(Millis(2000));
    ASSERT_TRUE(end) << "still running 2 s after the signal";
    EXPECT_TRUE(end->exited) << "killed by signal " << end->signal;
    EXPECT_EQ(end->code, 0) << end->err;
    const std::string saved = pm::test::file_bytes(program->ini());
    EXPECT_NE(saved.find("\"WINDOWPOS\" = \"pm-windowpos 1 normal 200 "), std::string::npos)
        << saved;
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalOnX, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// The X server dies under the running program: it ends within 2 s, spending no CPU on the dead
// connection, with exit code 1, one line on stderr and its settings saved.
TEST_F(ProgramOnX, EndsPromptlyWhenTheXServerDiesAndKeepsItsSettings) {
    std::unique_ptr<Corvane> program = start_program();
    ASSERT_TRUE(window_);
    const Millis cpu_before = program->cpu_now();
    probe_.reset();
    x_.reset();
    const std::optional<Ended> end = program->wait(Millis(2000));
    ASSERT_TRUE(end) << "still running 2 s after the X server went";
    EXPECT_TRUE(end->exited) << "killed by signal " << end->signal;
    EXPECT_EQ(end->code, 1);
    EXPECT_LT((end->cpu_used - cpu_before).count(), 500) << "spun on the dead connection";
    EXPECT_EQ(std::count(end->err.begin(), end->err.end(), '\n'), 1) << end->err;
    EXPECT_NE(end->err.find("lost the connection to the X display"), std::string::npos) << end->err;
    const std::string saved = pm::test::file_bytes(program->ini());
    EXPECT_NE(saved.find("\"FONT\" = \"8.Helv\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"WINDOWPOS\" = \"pm-windowpos 1 normal "), std::string::npos) << saved;
}

// Waits until `done` holds, for as long as a loaded machine may need; false when it never did.
bool eventually(const std::function<bool()>& done) {
    const auto until = steady_clock::now() + kStartPatience;
    while (!done()) {
        if (steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(Millis(20));
    }
    return true;
}

// Ctrl-2 and Ctrl-0 switch slots on the desktop's clipboard; Ctrl+Insert copies inside the
// view without changing what other programs read, and Shift+Insert pastes it.
TEST_F(ProgramOnX, SlotsAndThePrivateClipboardOnTheDesktop) {
    ASSERT_TRUE(xclip_write(*x_, "text of another program"));
    std::unique_ptr<Corvane> program = start_program();
    ASSERT_TRUE(window_);
    const std::string id = std::to_string(*window_);
    const auto keys = [&](std::vector<std::string> more) {
        std::vector<std::string> args{"windowfocus", "--sync", id, "key", "--delay", "50"};
        args.insert(args.end(), more.begin(), more.end());
        return probe_->xdotool(std::move(args));
    };
    const auto clipboard = [&] { return xclip_read(*x_).out; };
    // The view has taken the text in once the program owns nothing and shows it.
    std::this_thread::sleep_for(Millis(300));

    ASSERT_TRUE(keys({"ctrl+2"}));
    EXPECT_TRUE(eventually([&] { return clipboard().empty(); })) << clipboard();
    ASSERT_TRUE(keys({"ctrl+0"}));
    EXPECT_TRUE(eventually([&] { return clipboard() == "text of another program"; }))
        << clipboard();

    // "text" selected from the start, copied privately, pasted at the end.
    ASSERT_TRUE(keys({"ctrl+Home", "shift+ctrl+Right", "ctrl+Insert", "ctrl+End", "shift+Insert"}));
    std::this_thread::sleep_for(Millis(300));
    EXPECT_EQ(clipboard(), "text of another program") << "the private copy stays in the view";
    // Save to clipboard by the menu: F10, the Clip menu's third item. The pointer stays off
    // the menu: on a display without a window manager the keyboard follows the pointer.
    ASSERT_TRUE(probe_->xdotool({"mousemove", "0", "0"}));
    ASSERT_TRUE(keys({"F10", "Down", "Down", "Down", "Return"}));
    EXPECT_TRUE(eventually([&] {
        const std::string text = clipboard();
        return text.starts_with("text of another program") && text.size() > 23;
    })) << clipboard();
}

// Without a display the program ends at once, saying what it tried and what to do: it never
// runs on unseen on a driver that draws into memory.
TEST(ProgramWithoutDisplay, EndsAtOnceSayingWhatWasTriedAndHowToFixIt) {
    struct Case {
        const char* name;
        std::optional<std::string> display;
    };
    const Case cases[] = {
        {"unset", std::nullopt},
        {"no server there", ":4242"},
        {"garbage", "garbage!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> env;
        if (c.display)
            env.emplace("DISPLAY", *c.display);
        Corvane program(env);
        const std::optional<Ended> end = program.wait(Millis(2000));
        ASSERT_TRUE(end) << "still running 2 s later";
        EXPECT_TRUE(end->exited);
        EXPECT_NE(end->code, 0);
        EXPECT_NE(end->err.find("no desktop to show windows on: tried X11 ("), std::string::npos)
            << end->err;
        EXPECT_NE(end->err.find("set DISPLAY to a running X server"), std::string::npos)
            << end->err;
        if (c.display) {
            EXPECT_NE(end->err.find("DISPLAY=" + *c.display), std::string::npos) << end->err;
        }
    }
}

// The tests' host is refused by the program with a line that says what to do.
TEST(ProgramWithoutDisplay, RefusesTheTestsHost) {
    Corvane program(std::map<std::string, std::string>{{"CORVANE_HOST", "headless"}});
    const std::optional<Ended> end = program.wait(Millis(2000));
    ASSERT_TRUE(end) << "still running 2 s later";
    EXPECT_TRUE(end->exited) << "killed by signal " << end->signal;
    EXPECT_EQ(end->code, 1);
    EXPECT_NE(end->err.find("unset CORVANE_HOST"), std::string::npos) << end->err;
}

} // namespace
} // namespace corvane::test
