// Without X11: the SDL host on another video driver, its in-process clipboard or a compositor's,
// the host choice.
#include "choice/host_choice.h"
#include "late_write.h"
#include "sdl/sdl_host.h"
#include "sway_server.h"
#include "wayland_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace pm::sdl {
namespace {

// Checks how the SDL host starts, waits and handles the clipboard when no X display is set. The
// fixture clears the environment before each test; a test then sets the variables its case needs
// and creates a host, either directly or through the environment's choice. What the host reports
// is read from captured stderr or from a log stream, and its events are pulled by polling or by
// waiting up to a deadline. The compositor test runs a private sway server, with wl-clipboard and
// a second clipboard client as the other programs, and skips itself if the tools or the server
// cannot be had.
int count_lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The environment belongs to the whole process and nothing here restores it afterwards, so SetUp
// must undo what an earlier test set, such as CORVANE_HOST or the video driver.
class NoX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("CORVANE_HOST");
        ::unsetenv("CORVANE_SCALE");
        ::unsetenv("CORVANE_DESKTOP");
        // SDL's offscreen driver stands in for a desktop that is not X11 (a Wayland session
        // without XWayland, a console).
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
};

TEST_F(NoX11Test, TheHostStartsWithAClipboardInsideTheProcessAndSaysSoOnce) {
    ::testing::internal::CaptureStderr();
    std::string error;
    std::unique_ptr<SdlHost> host = SdlHost::create({}, error);
    // The capture ends before the first assertion, so a failure message is not swallowed with the
    // host's own output.
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(host) << error;
    EXPECT_EQ(count_lines(said), 1) << said;
    EXPECT_NE(said.find("the clipboard stays inside this program"), std::string::npos) << said;

    host->set_clipboard_text(pm::OutgoingText::of("copied here"), ClipboardWriteKind::Ordinary);
    // Windows work as ever on this driver.
    const std::vector<std::uint32_t> pixels(40 * 30, 0x123456);
    // The rectangle holds edges, not sizes: 50 - 10 by 40 - 10 gives the 40 x 30 pixels allocated
    // above.
    host->window_created(1, {10, 10, 50, 40});
    const Rect whole{0, 0, 40, 30};
    host->present(1, {pixels.data(), 40, 30, 40}, std::span(&whole, 1));
    host->window_shown(1, Visibility::Shown);
    while (std::optional<HostEvent> event = host->poll_event()) {
        EXPECT_FALSE(std::holds_alternative<ClipboardChangedEvent>(*event))
            << "nobody else can change an in-process clipboard";
    }
    host->window_destroyed(1);
}

TEST_F(NoX11Test, SdlsOwnWaitEndsAtItsDeadlineOrWhenAWatchedDescriptorIsWritten) {
    ::testing::internal::CaptureStderr();
    std::string error;
    std::unique_ptr<SdlHost> host = SdlHost::create({}, error);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(host) << error;
    // Events left from the start would end the wait early and return something, so the queue is
    // emptied first.
    while (host->poll_event()) {
    }
    Millis deadline = host->now() + 30;
    EXPECT_FALSE(host->wait_event(deadline));
    EXPECT_GE(host->now(), deadline);

    // Declared after the host and so destroyed before it by default, which is why the test ends
    // with an explicit reset.
    const corvane::test::LateWrite pipe;
    ASSERT_TRUE(pipe.made());
    host->wake_on_readable(pipe.read_end());
    deadline = host->now() + 20000;
    // The wait returns nothing for a timeout and for a readable descriptor alike; only the clock
    // tells the two apart.
    EXPECT_FALSE(host->wait_event(deadline));
    EXPECT_LT(host->now(), deadline) << "the wait slept through the write";
    // The host's thread that watches the pipe goes before the pipe.
    host.reset();
}

TEST_F(NoX11Test, TheEnvironmentChoosesTheHost) {
    std::ostringstream log;
    ::setenv("CORVANE_HOST", "headless", 1);
    EXPECT_EQ(host_from_environment(log), nullptr) << "the tests' host is not the program's";
    EXPECT_NE(log.str().find("CORVANE_HOST=headless names the tests' host"), std::string::npos)
        << log.str();
    // Emptied so that the next case sees only its own messages.
    log.str({});

    ::setenv("CORVANE_HOST", "sdl", 1);
    ::testing::internal::CaptureStderr();
    // A null host also casts to null, so this fails both when no host is made and when another
    // kind is. The temporary host is gone by the end of the statement.
    EXPECT_NE(dynamic_cast<SdlHost*>(host_from_environment(log).get()), nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.str(), "");

    ::setenv("CORVANE_HOST", "qt", 1);
    ::testing::internal::CaptureStderr();
    // An unknown name still yields the SDL host, and the log carries the complaint.
    EXPECT_NE(dynamic_cast<SdlHost*>(host_from_environment(log).get()), nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.str().find("CORVANE_HOST=qt is unknown"), std::string::npos) << log.str();
}

TEST_F(NoX11Test, WithoutAnyVideoThereIsNoHostAndTheReasonIsGiven) {
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::ostringstream log;
    EXPECT_EQ(host_from_environment(log), nullptr);
    EXPECT_NE(log.str().find("no desktop to show windows on"), std::string::npos) << log.str();
}

// A Wayland session without Xwayland, whose compositor offers data-control: the clipboard is
// the compositor's, said in one line, its changes come as host events and our text is served.
TEST_F(NoX11Test, TheHostFollowsTheCompositorsClipboard) {
    using namespace corvane::test;
    if (!find_in_path("wl-copy") || !find_in_path("wl-paste"))
        GTEST_SKIP() << "wl-clipboard is not installed (Debian: apt-get install wl-clipboard)";
    // Declared before the host and the watcher, so the server outlives both.
    SwayStart sway = SwayServer::start();
    if (!sway.server)
        GTEST_SKIP() << sway.error;
    ::setenv("WAYLAND_DISPLAY", sway.server->socket().c_str(), 1);
    ::testing::internal::CaptureStderr();
    std::string error;
    std::unique_ptr<SdlHost> host = SdlHost::create({}, error);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ::unsetenv("WAYLAND_DISPLAY");
    ASSERT_TRUE(host) << error;
    EXPECT_EQ(count_lines(said), 1) << said;
    EXPECT_NE(said.find("following the Wayland clipboard of " + sway.server->socket()),
              std::string::npos)
        << said;

    const auto next_change = [&] {
        std::optional<ClipboardChangedEvent> change;
        // One deadline covers the whole loop, so unrelated events, which are dropped here, cannot
        // prolong it.
        const Millis deadline = host->now() + 20000;
        while (!change && host->now() < deadline) {
            std::optional<HostEvent> event = host->wait_event(deadline);
            if (event && std::holds_alternative<ClipboardChangedEvent>(*event))
                change = std::get<ClipboardChangedEvent>(std::move(*event));
        }
        return change;
    };
    ASSERT_TRUE(wl_copy(*sway.server, "from\r\nwayland"));
    std::optional<ClipboardChangedEvent> change = next_change();
    ASSERT_TRUE(change && change->text) << "no change within 20 s";
    EXPECT_EQ(*change->text, "from\r\nwayland");
    EXPECT_EQ(change->form, DesktopTextForm::CfText);
    EXPECT_FALSE(change->automatic_write);

    // Another Corvane's write-back comes with the marker, and the host says so.
    WaylandHarness watcher(sway.server->socket(), {});
    ASSERT_TRUE(watcher.started()) << watcher.error();
    watcher.agent().set_text("theirs", ClipboardWriteKind::Automatic);
    change = next_change();
    ASSERT_TRUE(change && change->text) << "no change within 20 s";
    EXPECT_EQ(*change->text, "theirs");
    EXPECT_TRUE(change->automatic_write);

    // Another program sees our text once the compositor has taken our write, marked when it is
    // an automatic one.
    const auto seen_by_watcher = [&](const std::string& text) {
        std::optional<pm::cliptext::ClipboardChange> seen;
        // Passes over changes without text or with another text, such as a late report of the
        // previous write. The patience applies to each change anew, and running out of it returns
        // empty.
        do {
            seen = watcher.wait_change(kPatience);
        } while (seen && (!seen->text || *seen->text != text));
        return seen;
    };
    host->set_clipboard_text(pm::OutgoingText::of("from us\n"), ClipboardWriteKind::Ordinary);
    std::optional<pm::cliptext::ClipboardChange> seen = seen_by_watcher("from us\n");
    ASSERT_TRUE(seen) << "nobody else saw our text";
    EXPECT_FALSE(seen->automatic_write);
    // A separate program must read the same bytes, final newline included.
    EXPECT_EQ(wl_paste(*sway.server).out, "from us\n");
    host->set_clipboard_text(pm::OutgoingText::of("merged\n"), ClipboardWriteKind::Automatic);
    seen = seen_by_watcher("merged\n");
    ASSERT_TRUE(seen) << "nobody else saw our automatic write";
    EXPECT_TRUE(seen->automatic_write);
}

} // namespace
} // namespace pm::sdl
