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
#include <iostream>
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
    std::unique_ptr<Corvane> start_program(const std::string& profile = {}) {
        auto program = std::make_unique<Corvane>(
            std::map<std::string, std::string>{
                {"DISPLAY", x_->display()}, {"SDL_VIDEODRIVER", "x11"}, {"CORVANE_SCALE", "1"}},
            profile);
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

// The left edges of the status line's fields on the X screen, left to right: each field's
// sunken frame has a dark gray left edge just inside a pale gray outline.
std::vector<int> status_field_edges(XProbe& probe, const XPlace& frame) {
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

// Opens the mode field's menu at (x, y) of the X screen by the right button and works it by
// the keyboard, the pointer moved off it (without a window manager the keyboard follows the
// pointer).
bool choose_in_mode_menu(XProbe& probe, const std::string& x, const std::string& y,
                         std::vector<std::string> keys) {
    if (!probe.xdotool({"mousemove", x, y, "click", "3"}))
        return false;
    // Time for a loaded machine (or a sanitizer build) to show the menu before the keys arrive.
    std::this_thread::sleep_for(Millis(1500));
    if (!probe.xdotool({"mousemove", "0", "0"}))
        return false;
    std::vector<std::string> args{"key", "--delay", "50"};
    args.insert(args.end(), keys.begin(), keys.end());
    const bool sent = probe.xdotool(std::move(args));
    std::this_thread::sleep_for(Millis(500));
    return sent;
}

// A click on the status line's slot field steps to the next slot, whose empty text goes on the
// desktop's clipboard; the mode field's menu, opened by the right button, sets Append and
// Automatic update, after which another program's text is appended and written back.
TEST_F(ProgramOnX, TheStatusLineStepsTheSlotAndOpensTheModeMenu) {
    ASSERT_TRUE(xclip_write(*x_, "first"));
    std::unique_ptr<Corvane> program = start_program();
    ASSERT_TRUE(window_);
    const auto clipboard = [&] { return xclip_read(*x_).out; };
    std::optional<XPlace> frame;
    std::vector<int> edges;
    ASSERT_TRUE(eventually([&] {
        frame = probe_->place(*window_);
        edges = frame ? status_field_edges(*probe_, *frame) : std::vector<int>{};
        return edges.size() == 4;
    })) << edges.size()
        << " field edges found";
    const int y = frame->y + frame->height - 14;
    const std::string slot_x = std::to_string(edges[1] + 6);
    const std::string mode_x = std::to_string(edges[2] + 6);
    const std::string at_y = std::to_string(y);

    ASSERT_TRUE(probe_->xdotool({"mousemove", slot_x, at_y, "click", "1"}));
    EXPECT_TRUE(eventually([&] { return clipboard().empty(); })) << clipboard();

    const auto mode_menu = [&](std::vector<std::string> keys) {
        ASSERT_TRUE(choose_in_mode_menu(*probe_, mode_x, at_y, std::move(keys)));
    };
    mode_menu({"Down", "Down", "Down", "Down", "Return"});         // Append
    mode_menu({"Down", "Down", "Down", "Down", "Down", "Return"}); // Automatic update
    ASSERT_TRUE(xclip_write(*x_, "Y"));
    // Past the time in which a change counts as another writer's answer.
    std::this_thread::sleep_for(Millis(700));
    ASSERT_TRUE(xclip_write(*x_, "Z"));
    EXPECT_TRUE(eventually([&] { return clipboard() == "YZ"; })) << clipboard();
}

// Two programs in Append mode with automatic update on one desktop: each takes the other's
// write-back as an answer to its own, so one outside change leaves the text bounded and both
// idle, instead of each appending the other's text without end.
TEST_F(ProgramOnX, TwoAutomaticWritersDoNotAnswerEachOther) {
    ASSERT_TRUE(xclip_write(*x_, "start"));
    // The first at the default place, the second beside it: desktop (700, 10), 560 x 480.
    std::unique_ptr<Corvane> first = start_program();
    std::unique_ptr<Corvane> second =
        start_program("pm-profile 1\n[\"TOVRAK\"]\n\"WINDOWPOS\" = \"pm-windowpos 1 normal 700 10 "
                      "560 480\"\nend\n");
    const int screen_height = 1024;
    const XPlace frames[] = {XPlace{10, screen_height - 490, 640, 480},
                             XPlace{700, screen_height - 490, 560, 480}};
    // Both are up before either is worked: a program that starts late takes the focus.
    std::vector<int> edges[2];
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(eventually([&] {
            edges[i] = status_field_edges(*probe_, frames[i]);
            return edges[i].size() == 4;
        })) << "the status line at x "
            << frames[i].x;
    std::this_thread::sleep_for(Millis(500));
    for (int i = 0; i < 2; ++i) {
        const std::string mode_x = std::to_string(edges[i][2] + 6);
        const std::string at_y = std::to_string(frames[i].y + frames[i].height - 14);
        ASSERT_TRUE(choose_in_mode_menu(*probe_, mode_x, at_y,
                                        {"Down", "Down", "Down", "Down", "Return"})); // Append
        ASSERT_TRUE(choose_in_mode_menu(*probe_, mode_x, at_y,
                                        {"Down", "Down", "Down", "Down", "Down", "Return"}));
    }
    ASSERT_TRUE(xclip_write(*x_, "X"));
    // Written back: another program's "X" appended to the view's "start".
    std::string settled;
    EXPECT_TRUE(eventually([&] {
        settled = xclip_read(*x_).out;
        return settled.starts_with("start") && settled.ends_with("X");
    })) << settled;
    std::this_thread::sleep_for(Millis(1000));
    settled = xclip_read(*x_).out;
    const Millis cpu_first = first->cpu_now(), cpu_second = second->cpu_now();
    std::this_thread::sleep_for(Millis(1000));
    EXPECT_EQ(xclip_read(*x_).out, settled) << "the clipboard still changes";
    EXPECT_LE(settled.size(), 3 * std::string("startX").size()) << settled;
    EXPECT_LT((first->cpu_now() - cpu_first).count(), 200) << "the first is not idle";
    EXPECT_LT((second->cpu_now() - cpu_second).count(), 200) << "the second is not idle";
}

// Find, Replace and Go to line on the real desktop, worked by the keyboard through the Edit
// menu; what they did reaches the desktop's clipboard by Save to clipboard.
TEST_F(ProgramOnX, FindReplaceAndGoToLineByTheKeyboard) {
    ASSERT_TRUE(xclip_write(*x_, "one two\none two\n"));
    std::unique_ptr<Corvane> program = start_program();
    ASSERT_TRUE(window_);
    // The pointer stays off the menus: without a window manager the keyboard follows it.
    ASSERT_TRUE(probe_->xdotool({"mousemove", "0", "0"}));
    // The main window is looked up each time: the desktop may have made it anew meanwhile.
    const auto keys = [&](std::vector<std::string> more) {
        const std::optional<xcb_window_t> main = probe_->find_window(kTitle, kStartPatience);
        ASSERT_TRUE(main);
        std::vector<std::string> args{"windowfocus", "--sync",  std::to_string(*main),
                                      "key",         "--delay", "60"};
        args.insert(args.end(), more.begin(), more.end());
        ASSERT_TRUE(probe_->xdotool(std::move(args)));
        std::this_thread::sleep_for(Millis(500));
    };
    // Into the dialog that is up, or with `main` into the main window's view.
    const auto type = [&](const std::string& text, bool main = false) {
        std::vector<std::string> args{"type", "--delay", "40", text};
        if (main) {
            const std::optional<xcb_window_t> window = probe_->find_window(kTitle, kStartPatience);
            ASSERT_TRUE(window);
            args.insert(args.begin(), {"windowfocus", "--sync", std::to_string(*window)});
        }
        ASSERT_TRUE(probe_->xdotool(std::move(args)));
    };
    // The Edit menu's nth item (Undo is the first) and the Clip menu's Save to clipboard.
    const auto edit_item = [&](int n) {
        std::vector<std::string> path{"F10", "Right", "Down"};
        path.insert(path.end(), n - 1, "Down");
        path.push_back("Return");
        keys(path);
    };
    const auto save = [&] { keys({"F10", "Down", "Down", "Down", "Return"}); };
    const auto clipboard = [&] { return xclip_read(*x_).out; };
    std::this_thread::sleep_for(Millis(300));

    edit_item(9); // Replace...: every "one" by "1", Global on, then All
    type("one");
    ASSERT_TRUE(probe_->xdotool({"key", "Tab"}));
    type("1");
    ASSERT_TRUE(probe_->xdotool({"key", "--delay", "60", "alt+g", "alt+a", "Escape"}));
    std::this_thread::sleep_for(Millis(500));
    save();
    EXPECT_TRUE(eventually([&] { return clipboard() == "1 two\n1 two\n"; })) << clipboard();

    edit_item(6); // Goto...: line 2, where the typed "X" goes
    type("2");
    ASSERT_TRUE(probe_->xdotool({"key", "Return"}));
    std::this_thread::sleep_for(Millis(500));
    type("X", true);
    save();
    EXPECT_TRUE(eventually([&] { return clipboard() == "1 two\nX1 two\n"; })) << clipboard();

    edit_item(7); // Find...: "two" from the cursor, whose match the typed "Y" replaces
    type("two");
    ASSERT_TRUE(probe_->xdotool({"key", "Return"}));
    std::this_thread::sleep_for(Millis(500));
    type("Y", true);
    save();
    EXPECT_TRUE(eventually([&] { return clipboard() == "1 two\nX1 Y\n"; })) << clipboard();
}

// How many times the Replace sequence runs: a focus fight that starts once in a few dozen
// tries shows within a hundred.
constexpr int kReplaceRounds = 60;

// Waits until the program has been idle for a while: its CPU time and the window manager's
// active window unchanged over `quiet`. False when that never happened within a few seconds.
bool settles(XProbe& probe, const Corvane& program, Millis quiet) {
    const auto until = steady_clock::now() + Millis(5000);
    while (steady_clock::now() < until) {
        const Millis cpu = program.cpu_now();
        const xcb_window_t active = probe.active_window();
        bool changed = false;
        for (const auto end = steady_clock::now() + quiet; !changed && steady_clock::now() < end;) {
            std::this_thread::sleep_for(Millis(20));
            changed = probe.active_window() != active;
        }
        // Two clock ticks of CPU are the status line's timer and the last input's aftermath.
        if (!changed && (program.cpu_now() - cpu) * 5 < quiet)
            return true;
    }
    return false;
}

// The modeless Replace dialog, Replace All, a click in the view, then one on the Clip menu,
// over and over: the program's own activations never start a fight for the focus between
// the dialog and the frame, so it is idle after each round and takes input at the end.
TEST_F(ProgramOnX, TheReplaceDialogAndTheFrameNeverFightForTheFocus) {
    ASSERT_TRUE(xclip_write(*x_, "one two\n"));
    std::unique_ptr<Corvane> program = start_program();
    ASSERT_TRUE(window_);
    const auto keys = [&](std::vector<std::string> more) {
        std::vector<std::string> args{"windowfocus", "--sync",  std::to_string(*window_),
                                      "key",         "--delay", "60"};
        args.insert(args.end(), more.begin(), more.end());
        return probe_->xdotool(std::move(args));
    };
    std::optional<XPlace> frame;
    ASSERT_TRUE(eventually([&] { return (frame = probe_->place(*window_)).has_value(); }));
    // Edit > Replace..., "one" by "1" everywhere.
    ASSERT_TRUE(keys({"F10", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Down",
                      "Down", "Down", "Return"}));
    const std::optional<xcb_window_t> dialog = probe_->find_window("Replace", kStartPatience);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(probe_->xdotool({"type", "--delay", "40", "one"}));
    ASSERT_TRUE(probe_->xdotool({"key", "Tab"}));
    ASSERT_TRUE(probe_->xdotool({"type", "--delay", "40", "1"}));
    ASSERT_TRUE(probe_->xdotool({"key", "alt+g"}));
    // Into the dialog's Target field, Alt+A (All), a click at the start of the view's text
    // (the next Replace All starts there), a click on Clip in the action bar.
    const auto round = [&] {
        const std::optional<XPlace> box = probe_->place(*dialog);
        if (!box)
            return false;
        const auto at = [](int x, int y) {
            return std::vector<std::string>{std::to_string(x), std::to_string(y)};
        };
        std::vector<std::string> args{"mousemove"};
        for (const std::vector<std::string>& part : {at(box->x + 100, box->y + 54),
                                                     {"click", "1", "key", "alt+a", "mousemove"},
                                                     at(frame->x + 8, frame->y + 54),
                                                     {"click", "1", "mousemove"},
                                                     at(frame->x + 12, frame->y + 36),
                                                     {"click", "1"}})
            args.insert(args.end(), part.begin(), part.end());
        return probe_->xdotool(args);
    };
    const auto started = steady_clock::now();
    for (int i = 0; i < kReplaceRounds; ++i) {
        ASSERT_TRUE(round());
        ASSERT_TRUE(settles(*probe_, *program, Millis(150))) << "still busy after round " << i;
        // The first Esc closes the pull-down, the second leaves the action bar.
        ASSERT_TRUE(probe_->xdotool({"key", "Escape", "Escape"}));
    }
    std::cout << kReplaceRounds << " rounds in "
              << std::chrono::duration_cast<Millis>(steady_clock::now() - started).count()
              << " ms\n";
    // Clip > Save to clipboard: the keyboard still reaches the frame, and Replace All did its work.
    ASSERT_TRUE(keys({"F10", "Down", "Down", "Down", "Return"}));
    EXPECT_TRUE(eventually([&] { return xclip_read(*x_).out == "1 two\n"; }))
        << xclip_read(*x_).out;
}

std::string hex_id(xcb_window_t window) {
    std::ostringstream text;
    text << "0x" << std::hex << window;
    return text.str();
}

// Under a window manager: the Find dialog is transient for the frame and stacked above it, the
// frame has the focus again once the dialog is closed, and the window manager's close request
// ends the program with exit code 0.
TEST_F(ProgramOnX, UnderAWindowManagerDialogsBelongToTheFrameAndItsCloseEndsTheProgram) {
    if (x_->window_manager().empty())
        GTEST_SKIP() << "needs a window manager: CORVANE_DESKTOP_WM=openbox";
    std::unique_ptr<Corvane> program = start_program();
    ASSERT_TRUE(window_);
    ASSERT_TRUE(probe_->xdotool({"windowfocus", "--sync", std::to_string(*window_), "key",
                                 "--delay", "60", "F10", "Right", "Down", "Down", "Down", "Down",
                                 "Down", "Down", "Down", "Return"})); // Edit > Find...
    const std::optional<xcb_window_t> dialog = probe_->find_window("Find ", kStartPatience);
    ASSERT_TRUE(dialog);
    EXPECT_NE(probe_->property(*dialog, "WM_TRANSIENT_FOR").find(hex_id(*window_)),
              std::string::npos)
        << probe_->property(*dialog, "WM_TRANSIENT_FOR");
    // _NET_CLIENT_LIST_STACKING lists the managed windows bottom first.
    const auto above_owner = [&] {
        const std::string stacking = probe_->root_property("_NET_CLIENT_LIST_STACKING");
        const std::size_t frame = stacking.find(hex_id(*window_) + ","),
                          box = stacking.find(hex_id(*dialog));
        return frame != std::string::npos && box != std::string::npos && box > frame;
    };
    EXPECT_TRUE(eventually(above_owner)) << probe_->root_property("_NET_CLIENT_LIST_STACKING");
    EXPECT_TRUE(eventually([&] { return probe_->active_window() == *dialog; }));

    ASSERT_TRUE(probe_->xdotool({"key", "Escape"}));
    EXPECT_TRUE(eventually([&] { return probe_->active_window() == *window_; }))
        << hex_id(probe_->active_window());

    probe_->request_close(*window_);
    const std::optional<Ended> end = program->wait(Millis(5000));
    ASSERT_TRUE(end) << "still running 5 s after the close request";
    EXPECT_TRUE(end->exited) << "killed by signal " << end->signal;
    EXPECT_EQ(end->code, 0) << end->err;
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
