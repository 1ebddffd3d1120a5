// What the Prf API tests share: a window system whose user profile is a file in a fresh folder.
#pragma once

#include "host/headless/headless_host.h"
#include "pm/pmwin.h"
#include "system/system.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace pm::test {

// A window system whose user profile is `path`; the profile is read when first used, so the
// variable may be set after the System is made.
struct ProfileSession {
    explicit ProfileSession(const std::string& path) { setenv("USER_INI", path.c_str(), 1); }
    ~ProfileSession() {
        WinTerminate(hab);
        unsetenv("USER_INI");
    }
    // Sets and clears the process's USER_INI: one session at a time.
    ProfileSession(const ProfileSession&) = delete;
    ProfileSession& operator=(const ProfileSession&) = delete;

    pm::System system{std::make_unique<pm::HeadlessHost>()};
    HAB hab = WinInitialize(0);
};

// A fresh folder per test and the user profile's place in it.
class ProfileFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.file("user-profile.ini");
};

} // namespace pm::test
