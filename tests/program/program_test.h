// The fixture of the tests that run the whole program: one run with a profile of its own,
// played step by step.
#pragma once

#include "program_session.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace corvane::test {

class ProgramTest : public ::testing::Test {
protected:
    // The steps run one after the other, each when the program next waits (in a modal dialog's
    // or a message box's loop too); then the user closes the window, and main must return 0.
    void run(std::vector<std::function<void()>> steps);
    // A command as a menu gives it: posted, so it is carried out once the step is over.
    static void post_command(ULONG id);
    // A command carried out at once, before the step goes on.
    static void send_command(ULONG id);
    // The title of the active window: a message box or a modal dialog while one is up.
    static std::string active_title();

    pm::test::TempFolder folder_;
    ProgramRun p_{folder_.file("user-profile.ini")};
};

} // namespace corvane::test
