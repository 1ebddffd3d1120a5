// pm's clipboard API on the real desktop: xclip's changes announced once, ours sent out whole.
#include "pm_desktop_fixture.h"

#include "clipboard_fixture.h"
#include "clipboard_watcher.h"

#include <algorithm>

namespace corvane::test {
namespace {

// CF_TEXT ends at its first zero, so the texts that go through pm carry none.
std::string pm_text(std::size_t bytes, unsigned seed) {
    std::string text = test_text(bytes, seed);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

class PmClipboardTest : public PmDesktopTest {
protected:
    void SetUp() override {
        PmDesktopTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        start_pm();
        viewer_ = create_window("corvane-viewer", {100, 100, 400, 300});
        ASSERT_TRUE(WinSetClipbrdViewer(hab_, viewer_));
        watcher_ = ClipboardWatcher::connect(x_->display());
        ASSERT_TRUE(watcher_);
    }

    // The agent takes the desktop's clipboard on its own thread, a moment after our write.
    bool wait_we_own() {
        return watcher_->wait_owner_pid([](std::optional<pid_t> pid) { return pid == ::getpid(); },
                                        kPatience);
    }

    bool announced(std::size_t count, Millis timeout = kPatience) {
        return run_until([&] { return received_.announcements.size() >= count; }, timeout);
    }

    // The agent's misbehaving clipboard owner, once it has taken the clipboard.
    std::optional<ChildProcess> spawn_owner(const char* mode) {
        std::optional<ChildProcess> owner = spawn_on(*x_, {CORVANE_FAKE_OWNER, mode});
        if (owner && owner->read_line(kPatience) != "ready") {
            ADD_FAILURE() << "the fake owner did not take the clipboard";
            return std::nullopt;
        }
        return owner;
    }

    HWND viewer_ = NULLHANDLE;
    std::unique_ptr<ClipboardWatcher> watcher_;
};

TEST_F(PmClipboardTest, AnXclipWriteIsAnnouncedOnceAndOursNever) {
    ASSERT_TRUE(xclip_write(*x_, "from xclip\nsecond line"));
    ASSERT_TRUE(announced(1));
    EXPECT_EQ(received_.announcements[0], "from xclip\r\nsecond line");
    run_for(kQuietPeriod);
    EXPECT_EQ(received_.announcements.size(), 1u);

    // Our write is announced by pm itself, before WinCloseClipbrd returns; its echo from the
    // desktop never comes back as another program's change.
    ASSERT_TRUE(write_clipboard("ours\r\nas well"));
    ASSERT_EQ(received_.announcements.size(), 2u);
    EXPECT_EQ(received_.announcements[1], "ours\r\nas well");
    ASSERT_TRUE(wait_we_own());
    const ProcessOutput read = xclip_read(*x_);
    EXPECT_EQ(read.out, "ours\nas well");
    run_for(kQuietPeriod);
    EXPECT_EQ(received_.announcements.size(), 2u);
}

class PmClipboardRoundTrip : public PmClipboardTest,
                             public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PmClipboardRoundTrip, BothWaysWhole) {
    const std::string theirs = pm_text(GetParam(), 7);
    ASSERT_TRUE(xclip_write(*x_, theirs));
    ASSERT_TRUE(announced(1));
    ASSERT_TRUE(received_.announcements[0]);
    EXPECT_TRUE(same_bytes(with_crlf(theirs), *received_.announcements[0]));

    const std::string ours = pm_text(GetParam(), 8);
    ASSERT_TRUE(write_clipboard(with_crlf(ours)));
    ASSERT_TRUE(wait_we_own());
    // The agent serves from its own thread: xclip reads while pm's loop is not even running.
    EXPECT_TRUE(same_bytes(ours, xclip_read(*x_).out));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PmClipboardRoundTrip,
                         ::testing::Values(std::size_t{10}, std::size_t{5} << 20,
                                           std::size_t{50} << 20),
                         [](const auto& info) { return std::to_string(info.param) + "_bytes"; });

TEST_F(PmClipboardTest, ASilentOwnerStallsNeitherTheLoopNorOurNextWrite) {
    ASSERT_TRUE(write_clipboard("before"));
    ASSERT_EQ(received_.announcements.size(), 1u);
    std::optional<ChildProcess> owner = spawn_owner("silent");
    ASSERT_TRUE(owner);
    // Past the agent's timeout (700 ms) the loop has gone on handling its timers, and nothing
    // was announced: what pm holds is still ours.
    const int timers_before = received_.timers;
    run_for(Millis(1500));
    EXPECT_GT(received_.timers, timers_before + 10);
    EXPECT_EQ(received_.announcements.size(), 1u);
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    const ULONGPTR held = WinQueryClipbrdData(hab_, CF_TEXT);
    EXPECT_STREQ(held ? reinterpret_cast<const char*>(held) : "(none)", "before");
    WinCloseClipbrd(hab_);

    ASSERT_TRUE(write_clipboard("after"));
    ASSERT_TRUE(wait_we_own());
    EXPECT_EQ(xclip_read(*x_).out, "after");
    run_for(kQuietPeriod);
    EXPECT_EQ(received_.announcements.size(), 2u);
}

TEST_F(PmClipboardTest, XclipStillReadsOurLastTextAfterTheProgramEnds) {
    // A program of its own, so that its text is handed on when it ends.
    end_pm();
    pm::sdl::SdlHostOptions options = test_options();
    options.clipboard.agent.exit_handoff = pm::x11::ExitHandoff::KeepText;
    start_pm(options);
    ASSERT_TRUE(write_clipboard("kept\r\nafter the end"));
    end_pm();
    EXPECT_EQ(xclip_read(*x_).out, "kept\nafter the end");
    std::unique_ptr<ClipboardWatcher> watcher = ClipboardWatcher::connect(x_->display());
    ASSERT_TRUE(watcher);
    EXPECT_TRUE(kill_clipboard_keeper(*watcher)) << "a keeper process serves it";
}

} // namespace
} // namespace corvane::test
