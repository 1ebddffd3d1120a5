// Several real executables on one X server, all in Append with automatic update, under bursts of
// outside copies: each view ends as its start text followed by outside texts in their order,
// none twice; the clipboard holds one program's view; all are idle afterwards. And the desktop
// keeps a copy whose owner exits, and a rich copy keeps its formats, with one program running.
#include "clipboard_fixture.h"
#include "corvane_process.h"
#include "x_probe.h"
#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace corvane::test {
namespace {

using std::chrono::steady_clock;

constexpr int kScreenHeight = 1024;
constexpr int kFrameWidth = 400;
constexpr int kFrameHeight = 480;

// One running program with its window, placed side by side with the others.
struct Peer {
    std::unique_ptr<Corvane> process;
    xcb_window_t window = XCB_NONE;
    XPlace frame; // on the X screen
};

class PeersOnX : public OnPrivateX {
protected:
    void SetUp() override {
        OnPrivateX::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The test's own "other program": an agent that copies texts as any program would.
        outside_ = std::make_unique<AgentHarness>(
            x_->display(),
            pm::cliptext::AgentOptions{Millis(2000), pm::cliptext::ExitHandoff::DropText});
        ASSERT_TRUE(outside_->started()) << outside_->error();
    }

    // Program `i` at its own place: desktop x 10 + 420 i, y 10 (pm's y counts from the bottom).
    Peer start_peer(int i) {
        const int x = 10 + 420 * i;
        const std::string profile = "pm-profile 1\n[\"TOVRAK\"]\n\"WINDOWPOS\" = \"pm-windowpos 1 "
                                    "normal " +
                                    std::to_string(x) + " 10 " + std::to_string(kFrameWidth) + " " +
                                    std::to_string(kFrameHeight) + "\"\nend\n";
        Peer peer;
        peer.process = std::make_unique<Corvane>(
            std::map<std::string, std::string>{
                {"DISPLAY", x_->display()}, {"SDL_VIDEODRIVER", "x11"}, {"CORVANE_SCALE", "1"}},
            profile);
        peer.frame = {x, kScreenHeight - 10 - kFrameHeight, kFrameWidth, kFrameHeight};
        const std::optional<xcb_window_t> window =
            probe_->find_window(kTitle, kStartPatience, peer.process->pid());
        EXPECT_TRUE(window) << "program " << i << "'s window did not appear";
        peer.window = window.value_or(XCB_NONE);
        return peer;
    }

    // A row of the status line's pixels: what its mode field shows changes them.
    std::vector<std::uint32_t> status_row(const Peer& peer) {
        std::vector<std::uint32_t> row;
        const int y = peer.frame.y + peer.frame.height - 14;
        for (int x = peer.frame.x + 5; x < peer.frame.x + peer.frame.width - 5; x += 2)
            row.push_back(probe_->pixel(x, y).value_or(0));
        return row;
    }

    // Opens the status line's mode menu by the right button and chooses its `downs`th item by
    // the keyboard (no item is selected at first; the separator is skipped), the pointer moved
    // off the menu (without a window manager the keyboard follows the pointer). Done once the
    // status line shows the new mode; keys that came before the menu was up are tried again.
    void choose_mode(const Peer& peer, int downs) {
        std::vector<int> edges;
        ASSERT_TRUE(eventually([&] {
            edges = status_field_edges(*probe_, peer.frame);
            return edges.size() == 4;
        })) << edges.size()
            << " field edges found";
        const std::string mode_x = std::to_string(edges[2] + 6);
        const std::string at_y = std::to_string(peer.frame.y + peer.frame.height - 14);
        const std::vector<std::uint32_t> before = status_row(peer);
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::vector<std::string> args{"mousemove", mode_x,    at_y,        "click", "3",
                                          "sleep",     "0.3",     "mousemove", "0",     "0",
                                          "key",       "--delay", "60"};
            args.insert(args.end(), downs, "Down");
            args.push_back("Return");
            ASSERT_TRUE(probe_->xdotool(std::move(args)));
            if (eventually([&] { return status_row(peer) != before; }, Millis(3000)))
                return;
            ASSERT_TRUE(probe_->xdotool({"key", "Escape"}));
        }
        FAIL() << "the mode field did not change";
    }

    std::string clipboard(Millis patience = kPatience) {
        return xclip_read(*x_, "UTF8_STRING", patience).out;
    }

    // The agent tests' owner of a formatted copy, once it has taken the clipboard.
    std::optional<ChildProcess> spawn_owner(const char* mode) {
        std::optional<ChildProcess> owner = spawn_on(*x_, {CORVANE_FAKE_OWNER, mode});
        if (owner && owner->read_line(kStartPatience) != "ready")
            return std::nullopt;
        return owner;
    }

    // Waits until the clipboard has held the same text for `quiet`; that text.
    std::optional<std::string> settled_clipboard(Millis quiet) {
        std::string last = clipboard();
        auto since = steady_clock::now();
        const bool settled = eventually([&] {
            const std::string now = clipboard();
            if (now != last) {
                last = now;
                since = steady_clock::now();
            }
            return steady_clock::now() - since >= quiet;
        });
        return settled ? std::optional(last) : std::nullopt;
    }

    // What program `i` shows, read without changing any view: with the others stopped, an
    // outside copy of the empty text is appended by `i` alone, which writes its view back. On a
    // loaded machine the copy may go unanswered; it is made again (it changes no view).
    std::string view_of(std::vector<Peer>& peers, std::size_t i) {
        const auto signal_others = [&](int signal) {
            for (std::size_t j = 0; j < peers.size(); ++j)
                if (j != i)
                    ::kill(peers[j].process->pid(), signal);
        };
        std::string view;
        for (int attempt = 0; attempt < 3 && view.empty(); ++attempt) {
            signal_others(SIGSTOP);
            outside_->agent().set_text("");
            eventually(
                [&] {
                    // A read that reaches a stopped program before our empty text has taken
                    // the clipboard would wait for good: it is given up and made again.
                    view = clipboard(Millis(500));
                    return !view.empty();
                },
                Millis(5000));
            signal_others(SIGCONT);
            EXPECT_TRUE(settled_clipboard(Millis(300)));
            if (view.empty())
                std::printf("program %zu wrote nothing back at attempt %d\n", i, attempt + 1);
        }
        EXPECT_FALSE(view.empty()) << "program " << i << " wrote nothing back";
        return view;
    }

    std::unique_ptr<AgentHarness> outside_;
};

// The outside copies of one burst: "<a01>" to "<a20>" for burst 'a'.
std::string token(char burst, int n) {
    char text[8];
    std::snprintf(text, sizeof text, "<%c%02d>", burst, n);
    return text;
}

struct Burst {
    char name;
    Millis apart;
};
constexpr Burst kBursts[] = {{'a', Millis(1000)}, {'b', Millis(200)}, {'c', Millis(20)}};
constexpr int kCopies = 20;

// How many copies of each burst a view misses; nullopt when the view is not its start text
// followed by outside texts in their order, none twice.
std::optional<std::vector<int>> missed_copies(const std::string& view, const std::string& start) {
    if (!view.starts_with(start))
        return std::nullopt;
    std::vector<int> missed;
    std::size_t at = start.size();
    for (const Burst& burst : kBursts) {
        int seen = 0;
        for (int n = 1; n <= kCopies; ++n) {
            const std::string t = token(burst.name, n);
            if (view.compare(at, t.size(), t) == 0) {
                at += t.size();
                ++seen;
            }
        }
        missed.push_back(kCopies - seen);
    }
    if (at != view.size())
        return std::nullopt;
    return missed;
}

class AutomaticPeers : public PeersOnX, public ::testing::WithParamInterface<int> {};

TEST_P(AutomaticPeers, EachViewIsItsStartAndTheOutsideCopiesInOrderAndAllEndIdle) {
    const int count = GetParam();
    const std::string start = "start";
    outside_->agent().set_text(start);
    std::vector<Peer> peers;
    for (int i = 0; i < count; ++i) {
        peers.push_back(start_peer(i));
        ASSERT_NE(peers.back().window, XCB_NONE);
    }
    // Append, then Automatic update, in each.
    for (const Peer& peer : peers) {
        choose_mode(peer, 4); // Append
        choose_mode(peer, 5); // Automatic update
    }

    const auto began = steady_clock::now();
    for (const Burst& burst : kBursts) {
        for (int n = 1; n <= kCopies; ++n) {
            outside_->agent().set_text(token(burst.name, n));
            std::this_thread::sleep_for(burst.apart);
        }
        ASSERT_TRUE(settled_clipboard(Millis(500))) << "burst " << burst.name << " never settled";
    }
    const std::optional<std::string> last = settled_clipboard(Millis(1000));
    ASSERT_TRUE(last);
    std::vector<Millis> cpu_before;
    for (const Peer& peer : peers)
        cpu_before.push_back(peer.process->cpu_now());
    std::this_thread::sleep_for(Millis(1000));
    EXPECT_EQ(clipboard(), *last) << "the clipboard still changes";
    for (std::size_t i = 0; i < peers.size(); ++i)
        EXPECT_LT((peers[i].process->cpu_now() - cpu_before[i]).count(), 200)
            << "program " << i << " is not idle";

    std::vector<std::string> views;
    for (std::size_t i = 0; i < peers.size(); ++i)
        views.push_back(view_of(peers, i));
    EXPECT_NE(std::find(views.begin(), views.end(), *last), views.end())
        << "the clipboard holds no program's view: " << *last;
    for (std::size_t i = 0; i < peers.size(); ++i) {
        const std::optional<std::vector<int>> missed = missed_copies(views[i], start);
        ASSERT_TRUE(missed) << "program " << i << "'s view: " << views[i];
        std::printf("program %zu of %d missed %d copies 1 s apart, %d 0.2 s apart, %d 0.02 s "
                    "apart\n",
                    i, count, (*missed)[0], (*missed)[1], (*missed)[2]);
        RecordProperty("missed_by_" + std::to_string(i), std::to_string((*missed)[0]) + "/" +
                                                             std::to_string((*missed)[1]) + "/" +
                                                             std::to_string((*missed)[2]));
    }
    std::printf("%d programs: the bursts took %lld ms\n", count,
                static_cast<long long>(
                    std::chrono::duration_cast<Millis>(steady_clock::now() - began).count()));
}

INSTANTIATE_TEST_SUITE_P(Programs, AutomaticPeers, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Programs";
                         });

// A copy whose owner exits stays on the desktop's clipboard, served by the program's agent, and
// in the view: a slot switch away and back puts the view's text on the clipboard again.
TEST_F(PeersOnX, ACopyWhoseOwnerExitsStaysOnTheClipboardAndInTheView) {
    Peer peer = start_peer(0);
    ASSERT_NE(peer.window, XCB_NONE);
    const std::vector<std::uint32_t> empty_view = status_row(peer);
    std::optional<ChildProcess> owner = spawn_owner("rich");
    ASSERT_TRUE(owner);
    ASSERT_TRUE(eventually([&] { return status_row(peer) != empty_view; }))
        << "the view never took the copy in";
    owner->terminate(SIGKILL);
    // Nobody else takes the clipboard: the program's agent does, with the text it read.
    EXPECT_TRUE(eventually([&] { return clipboard() == "rich copy"; })) << clipboard();
    const auto keys = [&](const char* key) {
        ASSERT_TRUE(probe_->xdotool({"mousemove", "0", "0", "windowfocus", "--sync",
                                     std::to_string(peer.window), "key", key}));
    };
    keys("ctrl+1");
    EXPECT_TRUE(eventually([&] { return clipboard().empty(); })) << clipboard();
    keys("ctrl+0");
    EXPECT_TRUE(eventually([&] { return clipboard() == "rich copy"; }))
        << "the view lost the copy: " << clipboard();
}

// A rich copy (a browser's, with text/html beside the text) keeps its owner and its formats in
// Normal mode with Automatic update when nothing was edited: the merged text is the clipboard's,
// so nothing is written back. In Append it is written back, which shows that a write-back would
// be seen.
TEST_F(PeersOnX, ARichCopyKeepsItsFormatsUnlessTheMergeChangedTheText) {
    struct Case {
        int mode_downs; // in the mode menu; 0: Normal, as the program starts
        bool kept;
    };
    for (const Case& c : {Case{0, true}, Case{4, false}}) {
        SCOPED_TRACE(c.mode_downs);
        outside_->agent().set_text("start");
        Peer peer = start_peer(0);
        ASSERT_NE(peer.window, XCB_NONE);
        if (c.mode_downs)
            choose_mode(peer, c.mode_downs);
        choose_mode(peer, 5); // Automatic update
        const std::vector<std::uint32_t> before = status_row(peer);
        std::optional<ChildProcess> owner = spawn_owner("rich");
        ASSERT_TRUE(owner);
        ASSERT_TRUE(eventually([&] { return status_row(peer) != before; }))
            << "the view never took the copy in";
        // The write-back, when there is one, is made while the change is merged, before the
        // status line shows the new position; the agent serves it within milliseconds.
        std::this_thread::sleep_for(Millis(500));
        if (c.kept) {
            EXPECT_EQ(clipboard(), "rich copy");
            EXPECT_EQ(xclip_read(*x_, "text/html").out, "<b>rich copy</b>");
        } else {
            EXPECT_EQ(clipboard(), "startrich copy");
            EXPECT_NE(xclip_read(*x_, "text/html").out, "<b>rich copy</b>");
        }
        peer.process.reset();
    }
}

} // namespace
} // namespace corvane::test
