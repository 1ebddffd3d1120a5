// The real executable on a private Xvfb: how it ends when it is asked to by a signal, when its
// display goes away, and when it has no display at all; and with a private sway's clipboard.
#include "clipboard_fixture.h"
#include "corvane_process.h"
#include "sway_server.h"
#include "wayland_fixture.h"
#include "x_probe.h"
#include "xvfb_server.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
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
#include <netinet/in.h>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace corvane::test {
namespace {

using std::chrono::steady_clock;

bool dark(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 3 * 0x80;
}

// Where a run of `length` white pixels starts, the first such run; the frame's own edges and
// the title's text have white in shorter runs only.
std::optional<int> white_run(const std::vector<std::uint32_t>& line, std::size_t length) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        run = line[i] == 0xFFFFFFu ? run + 1 : 0;
        if (run == length)
            return static_cast<int>(i + 1 - length);
    }
    return std::nullopt;
}

// The band of the screen where the text view's first row of text is drawn: from the top left
// corner of the view's white text area, one row high, to three quarters of the frame's width.
std::optional<XPlace> first_text_row(XProbe& probe, const XPlace& frame) {
    const std::optional<int> top =
        white_run(probe.pixels({frame.x + frame.width / 2, frame.y, 1, frame.height / 2}), 40);
    if (!top)
        return std::nullopt;
    const int y = frame.y + *top + 1;
    const std::optional<int> left = white_run(probe.pixels({frame.x, y, frame.width / 2, 1}), 40);
    if (!left)
        return std::nullopt;
    const int x = frame.x + *left;
    return XPlace{x, y, frame.x + frame.width * 3 / 4 - x, 14};
}

// The columns of `band` that hold ink, counted from its left edge.
std::vector<int> inked_columns(XProbe& probe, const XPlace& band) {
    const std::vector<std::uint32_t> rgb = probe.pixels(band);
    std::vector<int> columns;
    for (int x = 0; x < band.width && !rgb.empty(); ++x)
        for (int y = 0; y < band.height; ++y)
            if (dark(rgb[static_cast<std::size_t>(y * band.width + x)])) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// Opens the mode field's menu at (x, y) of the X screen by the right button and works it by
// the keyboard: the keys go once the menu's window is up, and the choice is made once the mode
// field shows another text. The pointer stays where it is, on the status line below the menu,
// so that it highlights no item. A right click that comes at once after the last menu's choice
// can go unanswered on a bare X server, so the click is made again, each time after the last
// one had two seconds to bring up a menu.
bool choose_in_mode_menu(XProbe& probe, int x, int y, std::vector<std::string> keys) {
    const XPlace field{x - 2, y - 5, 50, 10};
    const std::vector<std::uint32_t> shown_before = probe.pixels(field);
    const std::size_t windows_before = probe.viewable_windows().size();
    const auto menu_up = [&] { return probe.viewable_windows().size() > windows_before; };
    const bool opened = eventually([&] {
        return probe.xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "3"}) &&
               eventually(menu_up, Millis(2000));
    });
    if (!opened)
        return false;
    std::vector<std::string> args{"key", "--delay", "50"};
    args.insert(args.end(), keys.begin(), keys.end());
    return probe.xdotool(std::move(args)) &&
           eventually([&] { return probe.pixels(field) != shown_before; });
}

class ProgramOnX : public OnPrivateX {
protected:
    // The program on the test's display, once its window is up.
    std::unique_ptr<Corvane> start_program(const std::string& profile = {}) {
        std::map<std::string, std::string> env{
            {"DISPLAY", x_->display()}, {"SDL_VIDEODRIVER", "x11"}, {"CORVANE_SCALE", "1"}};
        env.insert(more_env_.begin(), more_env_.end());
        auto program = std::make_unique<Corvane>(std::move(env), profile);
        EXPECT_GT(program->pid(), 0);
        window_ = probe_->find_window(kTitle, kStartPatience);
        EXPECT_TRUE(window_) << "the program's window did not appear";
        return program;
    }

    // Append, then Automatic update, by the mode field's menu of the program in `frame`.
    void choose_append_and_automatic(const XPlace& frame) {
        std::vector<int> edges;
        ASSERT_TRUE(eventually([&] {
            edges = status_field_edges(*probe_, frame);
            return edges.size() == 4;
        })) << "the status line at x "
            << frame.x;
        const int mode_x = edges[2] + 6;
        const int at_y = frame.y + frame.height - 14;
        ASSERT_TRUE(choose_in_mode_menu(*probe_, mode_x, at_y,
                                        {"Down", "Down", "Down", "Down", "Return"})); // Append
        ASSERT_TRUE(choose_in_mode_menu(*probe_, mode_x, at_y,
                                        {"Down", "Down", "Down", "Down", "Down", "Return"}));
    }

    // The desktop clipboard as another program uses it.
    struct ClipboardSide {
        std::function<bool(const std::string& text)> copy;
        std::function<std::string()> read;
        std::function<std::string()> types; // the types (targets) on offer, one a line
        // Starts watching: the wait for the next owner, up to the time given (false: none
        // came); empty when no watch could be made.
        std::function<std::function<bool(Millis)>()> watch;
    };

    // Two programs in Append mode with automatic update on one desktop: each takes the other's
    // write-back as an answer to its own, so one outside change leaves the text bounded and both
    // idle, instead of each appending the other's text without end.
    void expect_two_automatic_writers_settle(const ClipboardSide& side) {
        ASSERT_TRUE(side.copy("start"));
        // The first at the default place, the second beside it: desktop (700, 10), 560 x 480.
        std::unique_ptr<Corvane> first = start_program();
        std::unique_ptr<Corvane> second = start_program(
            "pm-profile 1\n[\"TOVRAK\"]\n\"WINDOWPOS\" = \"pm-windowpos 1 normal 700 10 "
            "560 480\"\nend\n");
        const int screen_height = 1024;
        const XPlace frames[] = {XPlace{10, screen_height - 490, 640, 480},
                                 XPlace{700, screen_height - 490, 560, 480}};
        // Both are up before either is worked: a program that starts late takes the focus.
        for (const XPlace& frame : frames)
            ASSERT_TRUE(eventually([&] { return status_field_edges(*probe_, frame).size() == 4; }))
                << "the status line at x " << frame.x;
        std::this_thread::sleep_for(Millis(500));
        for (const XPlace& frame : frames)
            ASSERT_NO_FATAL_FAILURE(choose_append_and_automatic(frame));
        const std::function<bool(Millis)> wait_owner = side.watch();
        ASSERT_TRUE(wait_owner) << "no watch on the clipboard";
        ASSERT_TRUE(side.copy("X"));
        // Written back: another program's "X" appended to the view's "start".
        std::string settled;
        EXPECT_TRUE(eventually([&] {
            settled = side.read();
            return settled.starts_with("start") && settled.ends_with("X");
        })) << settled;
        // The writers take the clipboard a few times at most, then a second passes without a
        // new owner while both stay idle; the same wait sees the next write of another program.
        constexpr Millis kQuiet{1000};
        int owners = 0;
        while (owners < 20 && wait_owner(kQuiet))
            ++owners;
        EXPECT_LT(owners, 20) << "the clipboard still changes";
        settled = side.read();
        const Millis cpu_first = first->cpu_now(), cpu_second = second->cpu_now();
        EXPECT_FALSE(wait_owner(kQuiet)) << "the clipboard still changes";
        EXPECT_LE(settled.size(), 3 * std::string("startX").size()) << settled.substr(0, 200);
        // The last writer is one of the programs, and its write-back is marked.
        const std::string types = side.types();
        EXPECT_NE(types.find("application/x-corvane-automatic-write"), std::string::npos) << types;
        EXPECT_LT((first->cpu_now() - cpu_first).count(), 200) << "the first is not idle";
        EXPECT_LT((second->cpu_now() - cpu_second).count(), 200) << "the second is not idle";
        ASSERT_TRUE(side.copy("more"));
        EXPECT_TRUE(wait_owner(kQuiet)) << "the wait sees another program's write";
    }

    std::optional<xcb_window_t> window_;
    std::map<std::string, std::string> more_env_; // for the program, beside the display
};

class EndSignalOnX : public ProgramOnX, public ::testing::WithParamInterface<int> {};

TEST_P(EndSignalOnX, EndsTheProgramWithItsSettingsSaved) {
    ASSERT_TRUE(xclip_write(*x_, "text of another program"));
    std::unique_ptr<Corvane> program = start_program();
    ASSERT_TRUE(window_);
    const std::string id = std::to_string(*window_);
    ASSERT_TRUE(probe_->xdotool({"windowmove", "--sync", id, "200", "150"}));
    // The program hears of the move from the X server before the key that follows it: once the
    // key's slot switch has emptied the desktop's clipboard, the move is known to it, and the
    // signal must then save it.
    ASSERT_TRUE(probe_->xdotool({"windowfocus", "--sync", id, "key", "ctrl+2"}));
    ASSERT_TRUE(eventually([&] { return xclip_read(*x_).out.empty(); }))
        << "the key after the move was not handled";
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
    // The window shows before the program has applied its settings; its status line is drawn
    // only after that.
    ASSERT_TRUE(eventually([&] {
        return status_field_edges(*probe_, XPlace{10, 1024 - 490, 640, 480}).size() == 4;
    })) << "the status line was not drawn";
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
    // The view has taken the text in once it shows it on its first row.
    std::optional<XPlace> row;
    std::vector<int> ink;
    ASSERT_TRUE(eventually([&] {
        const std::optional<XPlace> frame = probe_->place(*window_);
        row = frame ? first_text_row(*probe_, *frame) : std::nullopt;
        ink = row ? inked_columns(*probe_, *row) : std::vector<int>{};
        return !ink.empty() && ink.back() > 40;
    })) << "the view never showed the clipboard's text";
    // Past the end of the text, where the pasted text will go; the cursor stands at the
    // start, and later at the end or past the pasted text, never in here.
    const XPlace after_text{row->x + ink.back() + 6, row->y, 6, row->height};

    ASSERT_TRUE(keys({"ctrl+2"}));
    EXPECT_TRUE(eventually([&] { return clipboard().empty(); })) << clipboard();
    ASSERT_TRUE(keys({"ctrl+0"}));
    EXPECT_TRUE(eventually([&] { return clipboard() == "text of another program"; }))
        << clipboard();

    // "text" selected from the start, copied privately, pasted at the end: once the view shows
    // it there, the desktop's clipboard must still hold the other program's text (and the Save
    // below shows that the same look sees a change).
    ASSERT_TRUE(inked_columns(*probe_, after_text).empty()) << "nothing is drawn past the text";
    ASSERT_TRUE(keys({"ctrl+Home", "shift+ctrl+Right", "ctrl+Insert", "ctrl+End", "shift+Insert"}));
    EXPECT_TRUE(eventually([&] { return !inked_columns(*probe_, after_text).empty(); }))
        << "the pasted text was never drawn";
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
    const int mode_x = edges[2] + 6;
    const std::string at_y = std::to_string(y);

    ASSERT_TRUE(probe_->xdotool({"mousemove", slot_x, at_y, "click", "1"}));
    EXPECT_TRUE(eventually([&] { return clipboard().empty(); })) << clipboard();

    const auto mode_menu = [&](std::vector<std::string> keys) {
        ASSERT_TRUE(choose_in_mode_menu(*probe_, mode_x, y, std::move(keys)));
    };
    mode_menu({"Down", "Down", "Down", "Down", "Return"});         // Append
    mode_menu({"Down", "Down", "Down", "Down", "Down", "Return"}); // Automatic update
    ASSERT_TRUE(xclip_write(*x_, "Y"));
    // Past the time in which a change counts as another writer's answer.
    std::this_thread::sleep_for(Millis(700));
    ASSERT_TRUE(xclip_write(*x_, "Z"));
    EXPECT_TRUE(eventually([&] { return clipboard() == "YZ"; })) << clipboard();
}

// Two automatic writers on an X desktop: TARGETS carries the marker.
TEST_F(ProgramOnX, TwoAutomaticWritersDoNotAnswerEachOther) {
    expect_two_automatic_writers_settle({
        [&](const std::string& text) { return xclip_write(*x_, text); },
        [&] { return xclip_read(*x_).out; },
        [&] { return xclip_read(*x_, "TARGETS").out; },
        [&]() -> std::function<bool(Millis)> {
            std::shared_ptr<ClipboardWatcher> watcher = ClipboardWatcher::connect(x_->display());
            if (!watcher)
                return {};
            return [watcher](Millis timeout) {
                return watcher->wait_owner_change(timeout).has_value();
            };
        },
    });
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

// A TCP listener on the port of an X display that takes connections and never answers them,
// as a stopped server or a tunnel whose far end is gone does.
class SilentDisplay {
public:
    SilentDisplay() {
        for (int number = 150; number < 250 && fd_ < 0; ++number) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
            at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 &&
                ::listen(fd, 4) == 0) {
                fd_ = fd;
                display_ = "127.0.0.1:" + std::to_string(number);
            } else {
                ::close(fd);
            }
        }
    }
    ~SilentDisplay() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    // Empty when no port was free.
    const std::string& display() const { return display_; }

private:
    int fd_ = -1;
    std::string display_;
};

// Without a display the program ends, saying what it tried and what to do: it never runs on
// unseen on a driver that draws into memory, and it never waits for ever on a display that
// takes the connection and does not answer (it gives that ten seconds).
TEST(ProgramWithoutDisplay, EndsSayingWhatWasTriedAndHowToFixIt) {
    const SilentDisplay silent;
    ASSERT_FALSE(silent.display().empty()) << "no free port for a silent display";
    struct Case {
        const char* name;
        std::optional<std::string> display;
        Millis not_before; // it waited this long for an answer
        Millis within;
    };
    const Case cases[] = {
        {"unset", std::nullopt, Millis(0), Millis(2000)},
        {"no server there", ":4242", Millis(0), Millis(2000)},
        {"garbage", "garbage!!", Millis(0), Millis(2000)},
        {"a server that never answers", silent.display(), Millis(9500), Millis(20000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> env;
        if (c.display)
            env.emplace("DISPLAY", *c.display);
        Corvane program(env);
        const std::optional<Ended> end = program.wait(c.within);
        ASSERT_TRUE(end) << "still running " << c.within.count() << " ms later";
        EXPECT_GE(end->after, c.not_before);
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

// The program on a Wayland desktop that offers data-control: its windows on the X server, as
// under Xwayland, its clipboard the compositor's, which it follows whatever has the focus.
class ProgramOnSway : public ProgramOnX {
protected:
    void SetUp() override {
        ProgramOnX::SetUp();
        if (IsSkipped())
            return;
        for (const char* tool : {"wl-copy", "wl-paste"})
            if (!find_in_path(tool))
                GTEST_SKIP() << tool << " is not installed (Debian: apt-get install wl-clipboard)";
        SwayStart started = SwayServer::start();
        if (!started.server)
            GTEST_SKIP() << started.error;
        sway_ = std::move(started.server);
        for (const std::string& entry : sway_->client_env()) {
            const std::size_t equals = entry.find('=');
            more_env_.emplace(entry.substr(0, equals), entry.substr(equals + 1));
        }
    }

    // The program's frame once its status line shows its four fields.
    std::optional<XPlace> frame_of(xcb_window_t window) {
        std::optional<XPlace> frame;
        EXPECT_TRUE(eventually([&] {
            frame = probe_->place(window);
            return frame && status_field_edges(*probe_, *frame).size() == 4;
        })) << "no status line with four fields";
        return frame;
    }

    // The program started on the clipboard's text `first`, in Append mode with Automatic update,
    // and a watcher of the test's own that has read `first`.
    void start_appending_program(const std::string& first) {
        ASSERT_TRUE(wl_copy(*sway_, first));
        program_ = start_program();
        ASSERT_TRUE(window_);
        watcher_ = std::make_unique<WaylandHarness>(
            sway_->socket(),
            pm::cliptext::AgentOptions{Millis(2000), pm::cliptext::ExitHandoff::DropText,
                                       pm::cliptext::TextForm::AsSent});
        ASSERT_TRUE(watcher_->started()) << watcher_->error();
        ASSERT_TRUE(watcher_->wait_change(kPatience)) << "the watcher did not read the first text";
        const std::optional<XPlace> frame = frame_of(*window_);
        ASSERT_TRUE(frame);
        ASSERT_NO_FATAL_FAILURE(choose_append_and_automatic(*frame));
    }

    // What the watcher reads after another program copied `copied`: the program's write-back.
    // The watcher may miss the copy itself (the write-back can replace it while the watcher
    // still reads it); nothing else may come first.
    std::optional<pm::cliptext::ClipboardChange> write_back_of(const std::string& copied) {
        std::optional<pm::cliptext::ClipboardChange> change = watcher_->wait_change(kPatience);
        if (change && change->text && *change->text == copied)
            change = watcher_->wait_change(kPatience);
        return change;
    }

    void TearDown() override {
        watcher_.reset();
        program_.reset();
    }

    std::unique_ptr<SwayServer> sway_;
    std::unique_ptr<Corvane> program_;
    std::unique_ptr<WaylandHarness> watcher_;
};

// A text another program copied is shown repaired, Automatic update writes the merge back to
// the compositor's clipboard, and the text stays there after the program has ended.
TEST_F(ProgramOnSway, FollowsTheCompositorsClipboardAndKeepsItsWriteAfterTheEnd) {
    ASSERT_TRUE(wl_copy(*sway_, "caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 \xff"));
    std::unique_ptr<Corvane> program = start_program();
    ASSERT_TRUE(window_);
    const std::optional<XPlace> frame = frame_of(*window_);
    ASSERT_TRUE(frame);
    ASSERT_NO_FATAL_FAILURE(choose_append_and_automatic(*frame));
    ASSERT_TRUE(wl_copy(*sway_, "Y"));
    // The invalid byte is U+FFFD, as on X11.
    const std::string merged =
        "caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 \xef\xbf\xbdY";
    EXPECT_TRUE(eventually([&] { return wl_paste(*sway_).out == merged; })) << wl_paste(*sway_).out;

    ::kill(program->pid(), SIGTERM);
    const std::optional<Ended> end = program->wait(Millis(5000));
    ASSERT_TRUE(end) << "still running 5 s after the signal";
    EXPECT_EQ(end->code, 0) << end->err;
    EXPECT_NE(end->err.find("following the Wayland clipboard of " + sway_->socket()),
              std::string::npos)
        << end->err;
    EXPECT_EQ(wl_paste(*sway_).out, merged);
}

// In Append mode with Automatic update each copy of another program comes back from the
// program appended to the view as CF_TEXT makes it: line ends LF again, each invalid part
// U+FFFD as on X11, everything else byte for byte. A watching agent sees the program's
// write-back. The view starts with a text of its own: a merge that leaves the clipboard's text
// as it was is not written back.
TEST_F(ProgramOnSway, WritesEachCopyBackRepaired) {
    ASSERT_NO_FATAL_FAILURE(start_appending_program("start"));
    const struct {
        const char* name;
        std::string copied;
        std::string appended;
    } cases[] = {
        {"cr lf", "one\r\ntwo\r\n", "one\ntwo\n"},
        {"ascii", "plain words", "plain words"},
        {"cjk", "\xe4\xb8\xad\xe6\x96\x87\xed\x95\x9c", "\xe4\xb8\xad\xe6\x96\x87\xed\x95\x9c"},
        {"emoji", "\xf0\x9f\x98\x80\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",
         "\xf0\x9f\x98\x80\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd"},
        {"invalid utf-8",
         "a\xff"
         "b\xc3",
         "a\xef\xbf\xbd"
         "b\xef\xbf\xbd"},
    };
    std::string view = "start";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Past the time in which a change counts as another writer's answer to ours.
        std::this_thread::sleep_for(Millis(800));
        ASSERT_TRUE(wl_copy(*sway_, c.copied));
        view += c.appended;
        const std::optional<pm::cliptext::ClipboardChange> change = write_back_of(c.copied);
        ASSERT_TRUE(change && change->text) << "the program wrote nothing back";
        EXPECT_EQ(*change->text, view);
        EXPECT_EQ(wl_paste(*sway_).out, view);
    }
}

// An owner that sends one byte every 100 ms and never ends holds up neither the program nor the
// next copy: in Append mode with Automatic update the next copy is merged and written back, and
// nothing of the trickle ever is.
TEST_F(ProgramOnSway, ATricklingOwnerDoesNotHoldUpTheNextCopy) {
    ASSERT_NO_FATAL_FAILURE(start_appending_program("first"));

    SpawnOptions options;
    options.argv = {CORVANE_WL_FAKE_OWNER, "trickle"};
    options.env = sway_->client_env();
    options.out = ChildStdout::Pipe;
    std::string error;
    std::optional<ChildProcess> owner = ChildProcess::spawn(options, error);
    ASSERT_TRUE(owner) << error;
    // The program and the watcher both ask for the trickle.
    ASSERT_TRUE(owner_ready_and_asked(*owner, 2));
    ASSERT_TRUE(wl_copy(*sway_, "Y"));
    const std::optional<pm::cliptext::ClipboardChange> change = write_back_of("Y");
    ASSERT_TRUE(change && change->text) << "the program wrote nothing back";
    EXPECT_EQ(*change->text, "firstY");
}

// Two automatic writers on a Wayland desktop: each write-back's source offers the marker's MIME
// type, and the other takes it as no new copy.
TEST_F(ProgramOnSway, TwoAutomaticWritersDoNotAnswerEachOther) {
    expect_two_automatic_writers_settle({
        [&](const std::string& text) { return wl_copy(*sway_, text); },
        [&] { return wl_paste(*sway_).out; },
        [&] { return wl_paste_types(*sway_).out; },
        [&]() -> std::function<bool(Millis)> {
            auto watcher = std::make_shared<WaylandHarness>(
                sway_->socket(),
                pm::cliptext::AgentOptions{Millis(2000), pm::cliptext::ExitHandoff::DropText,
                                           pm::cliptext::TextForm::AsSent});
            if (!watcher->started())
                return {};
            return [watcher](Millis timeout) { return watcher->wait_change(timeout).has_value(); };
        },
    });
}

// The compositor dies under the running program: it ends as it does when the X server goes,
// within 2 s, with exit code 1, a line that says so and its settings saved.
TEST_F(ProgramOnSway, EndsPromptlyWhenTheCompositorDies) {
    std::unique_ptr<Corvane> program = start_program();
    ASSERT_TRUE(window_);
    sway_->kill();
    const std::optional<Ended> end = program->wait(Millis(2000));
    ASSERT_TRUE(end) << "still running 2 s after the compositor went";
    EXPECT_TRUE(end->exited) << "killed by signal " << end->signal;
    EXPECT_EQ(end->code, 1);
    EXPECT_NE(end->err.find("lost the connection to the Wayland compositor"), std::string::npos)
        << end->err;
    const std::string saved = pm::test::file_bytes(program->ini());
    EXPECT_NE(saved.find("\"FONT\" = \"8.Helv\""), std::string::npos) << saved;
}

} // namespace
} // namespace corvane::test
