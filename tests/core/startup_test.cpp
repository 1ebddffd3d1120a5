// Start-up and shutdown: WinInitialize builds a System only when none exists, WinTerminate
// ends only the System it built; queues and anchor blocks are checked.
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Startup, WinInitializeBuildsAndWinTerminateEndsItsOwnSystem) {
    ASSERT_EQ(pm::Core::current(), nullptr);
    setenv("CORVANE_HOST", "headless", 1);
    const HAB hab = WinInitialize(0);
    unsetenv("CORVANE_HOST");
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

} // namespace
