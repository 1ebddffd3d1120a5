// The fixture of the tests that run the whole program.
#include "program_test.h"

namespace corvane::test {

void ProgramTest::run(std::vector<std::function<void()>> steps) {
    for (auto& step : steps)
        p_.then(std::move(step));
    // Queued last, so it also follows the steps that a test gave to p_.then itself before calling
    // run({}).
    p_.then_close();
    ASSERT_EQ(p_.run(), 0);
    // A step still queued here means that the loop ended early and that step's checks did not run.
    EXPECT_EQ(p_.host().idle_steps_left(), 0u);
}

void ProgramTest::post_command(ULONG id) {
    WinPostMsg(hwndClient, WM_COMMAND, MPFROMSHORT(id), 0);
}

void ProgramTest::send_command(ULONG id) {
    WinSendMsg(hwndClient, WM_COMMAND, MPFROMSHORT(id), 0);
}

std::string ProgramTest::active_title() {
    char title[100] = {};
    WinQueryWindowText(WinQueryActiveWindow(HWND_DESKTOP), sizeof title, title);
    return title;
}

} // namespace corvane::test
