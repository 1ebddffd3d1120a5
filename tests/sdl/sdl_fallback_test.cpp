// Without X11: the SDL host on another video driver, its in-process clipboard, the host choice.
#include "choice/host_choice.h"
#include "late_write.h"
#include "sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace pm::sdl {
namespace {

int count_lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class NoX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("DISPLAY");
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
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(host) << error;
    EXPECT_EQ(count_lines(said), 1) << said;
    EXPECT_NE(said.find("the clipboard stays inside this program"), std::string::npos) << said;

    host->set_clipboard_text("copied here", ClipboardWriteKind::Ordinary);
    // Windows work as ever on this driver.
    const std::vector<std::uint32_t> pixels(40 * 30, 0x123456);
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
    while (host->poll_event()) {
    }
    Millis deadline = host->now() + 30;
    EXPECT_FALSE(host->wait_event(deadline));
    EXPECT_GE(host->now(), deadline);

    const corvane::test::LateWrite pipe;
    ASSERT_TRUE(pipe.made());
    host->wake_on_readable(pipe.read_end());
    deadline = host->now() + 20000;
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
    log.str({});

    ::setenv("CORVANE_HOST", "sdl", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_NE(dynamic_cast<SdlHost*>(host_from_environment(log).get()), nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.str(), "");

    ::setenv("CORVANE_HOST", "qt", 1);
    ::testing::internal::CaptureStderr();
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

} // namespace
} // namespace pm::sdl
