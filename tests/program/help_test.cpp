// The program's help through its real main: the instance made from TOVRAK.HLP, F1 on the main
// window opening the help window at the main window's panel, and a run without the library.
#include "program_session.h"
#include "temp_folder.h"

#include "pm/pmframe.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvane::test {
namespace {

class ProgramHelp : public ::testing::Test {
protected:
    ~ProgramHelp() override { ::unsetenv("CORVANE_HELP_PATH"); }

    pm::test::TempFolder folder_;
    const std::string ini_ = folder_.file("user-profile.ini");
};

std::string window_title(HWND hwnd) {
    char title[128] = {};
    WinQueryWindowText(hwnd, sizeof title, title);
    return title;
}

TEST_F(ProgramHelp, F1OnTheMainWindowOpensTheHelpWindow) {
    ::setenv("CORVANE_HELP_PATH", CORVANE_SOURCE_DIR "/data", 1);
    ProgramRun run(ini_);
    HWND help_window = NULLHANDLE;
    run.then([&] {
        EXPECT_NE(hwndHelp, NULLHANDLE);
        EXPECT_EQ(WinQueryHelpInstance(hwndViewMLE), hwndHelp);
        run.host().key(VK_F1);
    });
    run.then([&] {
        help_window = WinQueryActiveWindow(HWND_DESKTOP);
        EXPECT_NE(help_window, hwndFrame);
        EXPECT_EQ(window_title(help_window), "Corvane Clipboard Extensions");
        EXPECT_TRUE(WinIsWindowVisible(help_window));
    });
    run.then_close();
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(hwndHelp, NULLHANDLE);
    EXPECT_FALSE(WinIsWindow(NULLHANDLE, help_window)) << "the help window went with the instance";
}

TEST_F(ProgramHelp, WithoutTheLibraryTheProgramRunsWithoutHelp) {
    ::setenv("CORVANE_HELP_PATH", folder_.path().c_str(), 1);
    ProgramRun run(ini_);
    run.then([&] {
        EXPECT_EQ(hwndHelp, NULLHANDLE);
        run.host().key(VK_F1);
    });
    run.then([&] { EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwndFrame); });
    run.then_close();
    EXPECT_EQ(run.run(), 0);
}

} // namespace
} // namespace corvane::test
