// SIGTERM, SIGINT and SIGHUP end the program as the window's close button does: the cleanup
// runs, the settings are saved and main returns 0; a second signal ends it at once. Each run
// is a child process, so that a signal that kills is a failed test, not a dead test runner.
#include "program_session.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace corvane::test {
namespace {

// What ended the child: its exit code, or the signal that killed it.
struct Ending {
    bool exited = false;
    int code = -1;
    int signal = 0;
};

// The child's exit code when the program waited for input after its last step.
constexpr int kStalled = 101;

// The program in a child process that watches the end signals as the real program's System
// does; `steps` are its idle steps.
Ending run_in_child(const std::string& ini, const std::vector<std::function<void()>>& steps) {
    const pid_t child = fork();
    if (child == 0) {
        int code = 100;
        try {
            ProgramRun p(ini);
            p.system().watch_end_signals();
            for (const auto& step : steps)
                p.then(step);
            code = p.run();
        } catch (const pm::HeadlessStall&) {
            code = kStalled;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

class EndSignal : public ::testing::TestWithParam<int> {
protected:
    pm::test::TempFolder folder_;
    const std::string ini_ = folder_.file("user-profile.ini");
};

TEST_P(EndSignal, ClosesTheProgramWhichSavesItsSettingsAndReturnsZero) {
    const int signal = GetParam();
    const Ending end = run_in_child(
        ini_,
        {
            [] { WinSetWindowPos(hwndFrame, NULLHANDLE, 150, 90, 520, 310, SWP_MOVE | SWP_SIZE); },
            [signal] { ::raise(signal); },
        });
    EXPECT_TRUE(end.exited) << "killed by signal " << end.signal;
    EXPECT_EQ(end.code, 0);
    ProgramRun next(ini_);
    EXPECT_EQ(profile_setting("WINDOWPOS"), "pm-windowpos 1 normal 150 90 520 310");
}

// The session is ending and nobody is there to answer: changed text does not hold the end up.
// A close by the window manager in the same state asks, and so waits for input that a child
// run never gets.
TEST_P(EndSignal, EndsWithoutAskingAboutChangedText) {
    const int signal = GetParam();
    const auto edit = [] {
        set_view_text("edited", 0, 0);
        ASSERT_TRUE(view_changed());
    };
    const Ending by_signal = run_in_child(ini_, {edit, [signal] { ::raise(signal); }});
    EXPECT_TRUE(by_signal.exited) << "killed by signal " << by_signal.signal;
    EXPECT_EQ(by_signal.code, 0);
    const Ending by_close =
        run_in_child(ini_, {edit, [] {
                                WinPostMsg(hwndFrame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                                           MPFROM2SHORT(CMDSRC_OTHER, FALSE));
                            }});
    EXPECT_EQ(by_close.code, kStalled) << "the close did not ask";
}

TEST_P(EndSignal, ASecondOneEndsTheProgramAtOnce) {
    const int signal = GetParam();
    const Ending end = run_in_child(ini_, {[signal] {
                                        ::raise(signal);
                                        ::raise(signal);
                                    }});
    EXPECT_FALSE(end.exited);
    EXPECT_EQ(end.signal, signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

} // namespace
} // namespace corvane::test
