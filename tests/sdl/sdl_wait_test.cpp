// The SDL host's wait: its deadline, a change woken from the agent's thread, a watched descriptor.
#include "clipboard_fixture.h"
#include "late_write.h"
#include "sdl_host_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace corvane::test {
namespace {

class SdlWaitTest : public SdlHostTest {
protected:
    void SetUp() override {
        SdlHostTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        start_host();
        // What the start leaves to be read is not what the tests wait for.
        while (host_->poll_event()) {
        }
    }
};

TEST_F(SdlWaitTest, WithNothingToDoTheWaitEndsAtItsDeadlineAndNotBefore) {
    for (const pm::Millis wait : {1, 60}) {
        const pm::Millis deadline = host_->now() + wait;
        EXPECT_FALSE(host_->wait_event(deadline)) << "after " << wait << " ms";
        const pm::Millis woke = host_->now();
        EXPECT_GE(woke, deadline) << "after " << wait << " ms";
        EXPECT_LT(woke, deadline + 5000) << "after " << wait << " ms";
    }
}

TEST_F(SdlWaitTest, AnotherProgramsCopyWakesTheWaitFromTheAgentsThread) {
    // Written while the wait sleeps: only the agent's wake can end it before the deadline.
    bool written = false;
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        written = xclip_write(*x_, "copied elsewhere");
    });
    const std::optional<pm::ClipboardChangedEvent> change =
        wait_for<pm::ClipboardChangedEvent>(kEventPatience);
    writer.join();
    ASSERT_TRUE(written);
    ASSERT_TRUE(change);
    ASSERT_TRUE(change->text);
    EXPECT_EQ(*change->text, "copied elsewhere");
}

TEST_F(SdlWaitTest, ADescriptorWrittenFromAnotherThreadEndsTheWait) {
    const LateWrite pipe;
    ASSERT_TRUE(pipe.made());
    host_->wake_on_readable(pipe.read_end());
    const pm::Millis deadline = host_->now() + kEventPatience.count();
    EXPECT_FALSE(host_->wait_event(deadline)) << "a readable descriptor is no host event";
    EXPECT_LT(host_->now(), deadline) << "the wait slept through the write";
    char byte = 0;
    EXPECT_EQ(::read(pipe.read_end(), &byte, 1), 1) << "the descriptor is left unread for pm";
}

TEST_F(SdlWaitTest, ADescriptorClosedByItsOwnerIsWatchedNoMore) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    host_->wake_on_readable(ends[0]);
    ::close(ends[0]);
    ::close(ends[1]);
    // A closed descriptor that stayed watched would end every wait at once.
    const pm::Millis deadline = host_->now() + 100;
    int waits = 0;
    while (host_->now() < deadline) {
        EXPECT_FALSE(host_->wait_event(deadline));
        ++waits;
    }
    EXPECT_LE(waits, 2);
}

} // namespace
} // namespace corvane::test
