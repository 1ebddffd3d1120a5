// Start-up and shutdown: WinInitialize builds a System only when none exists (on the headless
// host, which this test's chooser gives), WinTerminate ends only the System it built; queues
// and anchor blocks are checked.
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Startup, WinInitializeBuildsAndWinTerminateEndsItsOwnSystem) {
    ASSERT_EQ(pm::Core::current(), nullptr);
    const HAB hab = WinInitialize(0);
    ASSERT_NE(hab, NULLHANDLE);
    ASSERT_NE(pm::Core::current(), nullptr);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    EXPECT_NE(hmq, NULLHANDLE);
    EXPECT_EQ(WinCreateMsgQueue(hab, 0), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab), PMERR_MSG_QUEUE_ALREADY_EXISTS);
    EXPECT_TRUE(WinDestroyMsgQueue(hmq));
    EXPECT_FALSE(WinDestroyMsgQueue(hmq));
    EXPECT_FALSE(WinTerminate(hab + 1));
    EXPECT_TRUE(WinTerminate(hab));
    EXPECT_EQ(pm::Core::current(), nullptr);
    EXPECT_FALSE(WinTerminate(hab));
}

TEST(Startup, ASystemMadeByATestOutlivesWinTerminate) {
    pm::System system(std::make_unique<pm::HeadlessHost>(pm::Size{800, 600}));
    const HAB hab = WinInitialize(0);
    EXPECT_EQ(WinInitialize(0), hab) << "one anchor block per System";
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 600);
    EXPECT_TRUE(WinTerminate(hab));
    EXPECT_EQ(pm::Core::current(), &system);
    const HAB again = WinInitialize(0);
    EXPECT_NE(again, hab) << "a stale anchor block is never handed out again";
    EXPECT_FALSE(WinCreateMsgQueue(hab, 0));
    EXPECT_EQ(WinGetLastError(again), PMERR_INVALID_HAB);
}

// A program that ends without WinTerminate (exit() from a library's error handler) must not
// take its System down in a static destructor: the host's teardown could talk to a dead
// connection then. A function registered with atexit before WinInitialize runs after every
// static destructor of what WinInitialize made, so the System must still be there.
TEST(Startup, NoStaticDestructorEndsTheSystemOfWinInitialize) {
    ASSERT_EQ(pm::Core::current(), nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::atexit([] { _exit(pm::Core::current() ? 0 : 3); });
        if (WinInitialize(0) == NULLHANDLE)
            _exit(4);
        std::exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the System went with the static destructors";
}

} // namespace
