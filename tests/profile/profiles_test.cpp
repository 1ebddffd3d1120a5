// Profiles by handle: the user profile's place, opened files, and what reads, writes and
// deletes do to applications and keys.
#include "profile/profile_path.h"
#include "profile/profiles.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace pm {
namespace {

// Checks where the user profile is placed, then drives Profiles through its handles on files in a
// temporary folder. The fixture gives each test its own folder and its own Profiles. Its helpers
// look at a value from two sides: value asks through an open handle, while on_disk reads the file
// again with a separate ProfileFile. The tests of held writes rest on that difference, since a
// change is in the profile before it is in the file.
TEST(UserProfilePath, EnvironmentDecidesThePlace) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string expected;
    };
    const Case cases[] = {
        {"USER_INI wins",
         {{"USER_INI", "/x/p.ini"}, {"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}},
         "/x/p.ini"},
        {"XDG next", {{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}, "/c/corvane/user-profile.ini"},
        {"empty USER_INI is unset",
         {{"USER_INI", ""}, {"HOME", "/h"}},
         "/h/.config/corvane/user-profile.ini"},
        {"relative XDG is ignored",
         {{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/h"}},
         "/h/.config/corvane/user-profile.ini"},
        {"HOME last", {{"HOME", "/h"}}, "/h/.config/corvane/user-profile.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda captures nothing and finds the environment through this static pointer, so
        // the pointer has to be set for each case before the lookup is used.
        static const std::map<std::string, std::string>* current = nullptr;
        current = &c.env;
        const EnvironmentLookup lookup = [](const char* name) -> const char* {
            const auto it = current->find(name);
            // A name that is not set gives null, while one set to nothing gives an empty string.
            // The case with an empty USER_INI needs the two kept apart.
            return it == current->end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(user_profile_path(lookup), c.expected);
    }
}

TEST(UserProfilePath, WithoutHomeThePasswordDatabaseGivesIt) {
    const std::string path = user_profile_path([](const char*) -> const char* { return nullptr; });
    // With no variable set the answer depends on the machine, so an empty path is accepted and
    // only a found one is checked.
    if (!path.empty()) {
        EXPECT_TRUE(path.ends_with("/.config/corvane/user-profile.ini")) << path;
    }
}

class ProfilesTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the stream exists before profiles
    // is given it, and the folder outlasts both.
    test::TempFolder folder;
    std::ostringstream diagnostics;
    Profiles profiles{diagnostics};

    // The file need not exist yet. A failed open is recorded and gives NULLHANDLE, so the test
    // goes on with a handle that later calls refuse.
    HINI open(const std::string& name) {
        const Result<HINI> ini = profiles.open(folder.file(name));
        EXPECT_TRUE(ini.ok());
        return ini.ok() ? ini.value() : NULLHANDLE;
    }
    // A value as a fresh read of the file finds it.
    std::string on_disk(const std::string& name, std::string_view app, std::string_view key) {
        // A stream of its own keeps messages from this read out of diagnostics, which one test
        // searches.
        std::ostringstream quiet;
        const ProfileFile file(folder.file(name), quiet);
        const std::string* v = file.data().find(app, key);
        return v ? *v : "<missing>";
    }
    // An error comes back as text, so a failed comparison shows its number in place of the value.
    std::string value(HINI ini, OptionalName app, OptionalName key) {
        const Result<std::string> r = profiles.query(ini, app, key);
        return r.ok() ? r.value() : "<error " + std::to_string(r.error()) + ">";
    }
};

TEST_F(ProfilesTest, TheUserProfileIsTheFileThatUserIniNames) {
    const std::string path = folder.file("from-env.ini");
    setenv("USER_INI", path.c_str(), 1);
    Profiles fresh(diagnostics);
    // The length of 7 takes in the literal's closing zero after the six letters, so the value is
    // written in the plain quoted form looked for below.
    ASSERT_TRUE(
        fresh.write(HINI_USERPROFILE, "TOVRAK", "FONT", std::string_view("8.Helv", 7)).ok());
    unsetenv("USER_INI");
    EXPECT_NE(test::file_bytes(path).find("\"FONT\" = \"8.Helv\""), std::string::npos);
}

TEST_F(ProfilesTest, DeletingKeysAndApplications) {
    const HINI ini = open("p.ini");
    ASSERT_TRUE(profiles.write(ini, "A", "one", "1").ok());
    ASSERT_TRUE(profiles.write(ini, "A", "two", "2").ok());
    ASSERT_TRUE(profiles.write(ini, "B", "three", "3").ok());
    // Without a key or an application the query lists names. Each name ends in a zero and one more
    // zero ends the list: A, 0, B, 0, 0 makes 5 bytes. The length is passed because the literal
    // has zeros inside it.
    EXPECT_EQ(value(ini, std::nullopt, std::nullopt), std::string("A\0B\0\0", 5));
    EXPECT_EQ(value(ini, "A", std::nullopt), std::string("one\0two\0\0", 9));

    ASSERT_TRUE(profiles.write(ini, "A", "one", std::nullopt).ok()) << "no value deletes the key";
    EXPECT_EQ(profiles.query(ini, "A", "one").error(), PMERR_NOT_FOUND);
    EXPECT_EQ(value(ini, "A", "two"), "2");

    ASSERT_TRUE(profiles.write(ini, "A", std::nullopt, std::nullopt).ok())
        << "no key deletes the app";
    EXPECT_EQ(profiles.query(ini, "A", "two").error(), PMERR_NOT_FOUND);
    EXPECT_EQ(profiles.query(ini, "A", std::nullopt).error(), PMERR_NOT_FOUND);
    EXPECT_EQ(value(ini, std::nullopt, std::nullopt), std::string("B\0\0", 3));

    ASSERT_TRUE(profiles.write(ini, "B", "three", std::nullopt).ok());
    // An empty list is just the closing zero, one byte long, and not an error.
    EXPECT_EQ(value(ini, std::nullopt, std::nullopt), std::string("\0", 1))
        << "the last key takes its app";
    EXPECT_TRUE(profiles.write(ini, "never", "there", std::nullopt).ok())
        << "nothing to delete is fine";
}

TEST_F(ProfilesTest, BadHandlesAndNamesAreRefused) {
    const HINI ini = open("p.ini");
    struct Case {
        const char* name;
        HINI ini;
        OptionalName app;
        OptionalName key;
        // Reading and writing are judged separately because a missing key is an error to read but
        // is created by a write.
        ERRORID query_error;
        ERRORID write_error;
    };
    const Case cases[] = {
        {"no such handle", 0x1234, "A", "k", PMERR_INVALID_INI_FILE_HANDLE,
         PMERR_INVALID_INI_FILE_HANDLE},
        {"null handle", NULLHANDLE, "A", "k", PMERR_INVALID_INI_FILE_HANDLE,
         PMERR_INVALID_INI_FILE_HANDLE},
        {"empty app", ini, "", "k", PMERR_INVALID_APP_NAME, PMERR_INVALID_APP_NAME},
        {"empty key", ini, "A", "", PMERR_INVALID_KEY, PMERR_INVALID_KEY},
        {"missing key", ini, "A", "nope", PMERR_NOT_FOUND, PMERR_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The query has to come before the write, which in the last case creates the key that the
        // query must not find.
        EXPECT_EQ(profiles.query(c.ini, c.app, c.key).error(), c.query_error);
        EXPECT_EQ(profiles.write(c.ini, c.app, c.key, "v").error(), c.write_error);
    }
    // Leaving out the application asks a query for the list of applications, but a write has no
    // such meaning and is refused.
    EXPECT_EQ(profiles.write(ini, std::nullopt, "k", "v").error(), PMERR_INVALID_APP_NAME);
}

TEST_F(ProfilesTest, HandlesToOneFileShareItAndCloseOneAtATime) {
    const HINI first = open("shared.ini");
    const HINI second = open("shared.ini");
    const HINI other = open("other.ini");
    // Opening one file twice gives two handles over the same data, so the write through the first
    // is seen through the second without reading the file again.
    EXPECT_NE(first, second);
    ASSERT_TRUE(profiles.write(first, "A", "k", "v").ok());
    EXPECT_EQ(value(second, "A", "k"), "v");
    EXPECT_EQ(profiles.query(other, "A", "k").error(), PMERR_NOT_FOUND);

    EXPECT_TRUE(profiles.close(first).ok());
    EXPECT_EQ(profiles.query(first, "A", "k").error(), PMERR_INVALID_INI_FILE_HANDLE);
    EXPECT_EQ(value(second, "A", "k"), "v");
    // A closed handle stays invalid even while another handle keeps the file open. The user
    // profile's handle cannot be closed at all.
    EXPECT_EQ(profiles.close(first).error(), PMERR_INVALID_INI_FILE_HANDLE);
    EXPECT_EQ(profiles.close(HINI_USERPROFILE).error(), PMERR_INVALID_INI_FILE_HANDLE);
    EXPECT_EQ(profiles.open("").error(), PMERR_INVALID_PARAMETER);
}

TEST_F(ProfilesTest, HeldWritesReachTheFileTogetherWhenTheLastHoldGoes) {
    const HINI ini = open("held.ini");
    const HINI closed_early = open("closed.ini");
    // Holds are counted: two are taken here, so the first release writes nothing and the second
    // one saves.
    profiles.hold_writes();
    profiles.hold_writes();
    ASSERT_TRUE(profiles.write(ini, "A", "one", "1").ok());
    ASSERT_TRUE(profiles.write(ini, "A", "two", "2").ok());
    ASSERT_TRUE(profiles.write(closed_early, "B", "k", "v").ok());
    EXPECT_EQ(value(ini, "A", "two"), "2") << "the profile has the change at once";
    // Neither opening the file nor a held write creates it.
    EXPECT_FALSE(std::filesystem::exists(folder.file("held.ini")));
    // Both holds are still in force here; closing the handle saves its file regardless.
    EXPECT_TRUE(profiles.close(closed_early).ok());
    EXPECT_EQ(on_disk("closed.ini", "B", "k"), "v") << "closing a handle writes what is held";
    profiles.release_writes();
    EXPECT_FALSE(std::filesystem::exists(folder.file("held.ini"))) << "one hold is still held";
    profiles.release_writes();
    EXPECT_EQ(on_disk("held.ini", "A", "one"), "1");
    EXPECT_EQ(on_disk("held.ini", "A", "two"), "2");
}

TEST_F(ProfilesTest, AHeldWriteThatFailsIsSaidAndUndone) {
    // A plain file stands where the path needs a folder, so the profile can be opened but not
    // saved.
    test::write_file(folder.file("plain"), "x");
    const Result<HINI> ini = profiles.open(folder.file("plain/p.ini"));
    ASSERT_TRUE(ini.ok());
    // Drops what opening may have reported, so the message found below comes from the failed save.
    diagnostics.str({});
    profiles.hold_writes();
    // The write succeeds because nothing is saved yet. The failure comes at the release, which has
    // no result to return and reports it on the stream.
    ASSERT_TRUE(profiles.write(ini.value(), "A", "k", "v").ok());
    profiles.release_writes();
    EXPECT_NE(diagnostics.str().find("could not be saved"), std::string::npos) << diagnostics.str();
    // The change is taken back, so the profile does not show a value that the file lacks.
    EXPECT_EQ(profiles.query(ini.value(), "A", "k").error(), PMERR_NOT_FOUND);
}

} // namespace
} // namespace pm
