// The Prf* calls through a running window system: PM's buffer and default rules, every byte
// through the file and back, and what the program sees when the profile is bad or unwritable.
#include "pm/pmerr.h"
#include "pm/pmshl.h"

#include "profile_session.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

using pm::test::file_bytes;
using pm::test::write_file;

using Session = pm::test::ProfileSession;
using PrfTest = pm::test::ProfileFileTest;

TEST_F(PrfTest, QueryStringCountsTheTerminatorUsesTheDefaultAndCutsToTheBuffer) {
    Session s(path);
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "TOVRAK", "FONT", "8.Helv"));
    // The zero sits in the middle and the explicit count 5 stores all five bytes, yet a string
    // query stops at that zero. It hands back "ab" and returns 3, two characters and the
    // terminator.
    const char bytes_with_zero[] = {'a', 'b', '\0', 'c', 'd'};
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "TOVRAK", "NUL",
                                    const_cast<char*>(bytes_with_zero), 5));
    // The count 3 leaves the literal's own terminator out, so the stored value has none. The query
    // has to add it, which is why three stored bytes come back as 4.
    ASSERT_TRUE(
        PrfWriteProfileData(HINI_USERPROFILE, "TOVRAK", "RAW", const_cast<char*>("xyz"), 3));
    // `room` is the size passed to the call and may be less than the real array. `returned` counts
    // the terminator, and `text` is what the buffer must hold afterwards, even when the call wrote
    // nothing.
    struct Case {
        const char* key;
        const char* def;
        ULONG room;
        ULONG returned;
        const char* text;
        ERRORID error;
    };
    // "8.Helv" has six characters, so a full copy returns 7. Room 7 just fits, room 4 keeps "8.H"
    // and a terminator, and room 1 keeps the terminator alone. A cut is not an error, and defaults
    // are cut in the same way. An empty default is still a default and returns 1, while a null one
    // returns 0 with PMERR_NOT_FOUND.
    const Case cases[] = {
        {"FONT", "9.Courier", 128, 7, "8.Helv", PMERR_OK},
        {"FONT", nullptr, 7, 7, "8.Helv", PMERR_OK},
        {"FONT", nullptr, 4, 4, "8.H", PMERR_OK},
        {"FONT", nullptr, 1, 1, "", PMERR_OK},
        {"MISSING", "8.Helv", 128, 7, "8.Helv", PMERR_OK},
        {"MISSING", "8.Helv", 3, 3, "8.", PMERR_OK},
        {"MISSING", "", 128, 1, "", PMERR_OK},
        {"MISSING", nullptr, 128, 0, "untouched", PMERR_NOT_FOUND},
        {"NUL", nullptr, 128, 3, "ab", PMERR_OK},
        {"RAW", nullptr, 128, 4, "xyz", PMERR_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " room " + std::to_string(c.room));
        // Filled anew for each row, so that finding "untouched" afterwards proves the call left
        // the buffer alone.
        char buffer[128] = "untouched";
        EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "TOVRAK", c.key, c.def, buffer, c.room),
                  c.returned);
        EXPECT_STREQ(buffer, c.text);
        // The error is checked on success too. The NUL row comes right after the row that fails,
        // so an old PMERR_NOT_FOUND must not linger into it.
        EXPECT_EQ(WinGetLastError(s.hab), c.error);
    }
    char buffer[8];
    // Refused calls return 0, which no successful query does: even an empty string counts its
    // terminator and returns 1.
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "TOVRAK", "FONT", nullptr, nullptr, 8), 0u);
    EXPECT_EQ(WinGetLastError(s.hab), PMERR_INVALID_PARAMETER);
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "TOVRAK", "FONT", nullptr, buffer, 0), 0u);
    // The default "d" does not help here. It stands in for a missing key, not for an unknown
    // profile handle.
    EXPECT_EQ(PrfQueryProfileString(0x4242, "TOVRAK", "FONT", "d", buffer, 8), 0u);
    EXPECT_EQ(WinGetLastError(s.hab), PMERR_INVALID_INI_FILE_HANDLE);
}

TEST_F(PrfTest, NameListsComeFromNullNames) {
    Session s(path);
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "A", "k1", "1"));
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "A", "k2", "2"));
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "B", "k", "3"));
    char buffer[32];
    // With both names null the answer is the list of applications. Each name carries its
    // terminator and one more zero ends the list: 2 + 2 + 1 = 5.
    ASSERT_EQ(
        PrfQueryProfileString(HINI_USERPROFILE, nullptr, nullptr, nullptr, buffer, sizeof buffer),
        5u);
    // The explicit length matters on both sides of the comparison. Built from the pointer alone,
    // each string would end after "A" and the rest of the list would go unchecked.
    EXPECT_EQ(std::string(buffer, 5), std::string("A\0B\0\0", 5));
    // An application with a null key lists its keys: 3 + 3 + 1 = 7.
    ASSERT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "A", nullptr, nullptr, buffer, sizeof buffer),
              7u);
    EXPECT_EQ(std::string(buffer, 7), std::string("k1\0k2\0\0", 7));
    ULONG size = 0;
    // The size query follows the same null-name rule, so a caller can learn how much room the list
    // needs before fetching it.
    ASSERT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "A", nullptr, &size));
    EXPECT_EQ(size, 7u);
}

TEST_F(PrfTest, EveryByteValueSurvivesTheFile) {
    char bytes[256];
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    {
        // This session ends with the block, before the second one starts, so the values checked
        // below cannot come from its memory.
        Session s(path);
        ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "bin", "all", bytes, 256));
        // Each byte is also stored alone, where it is both first and last in its value. A failure
        // then points to one byte value instead of to the whole block of 256.
        for (int i = 0; i < 256; ++i) {
            const std::string key = "byte " + std::to_string(i);
            ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "bin", key.c_str(), &bytes[i], 1));
        }
    }
    Session again(path); // a fresh system reads the file anew
    char back[300] = {};
    // The size goes in as the room available, 300, and comes out as the number of bytes stored,
    // 256. It has to be set again before every call.
    ULONG size = sizeof back;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "bin", "all", back, &size));
    ASSERT_EQ(size, 256u);
    EXPECT_EQ(std::memcmp(back, bytes, 256), 0);
    for (int i = 0; i < 256; ++i) {
        const std::string key = "byte " + std::to_string(i);
        char one = 0;
        ULONG one_size = 1;
        ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "bin", key.c_str(), &one, &one_size))
            << i;
        EXPECT_EQ(one_size, 1u);
        // Where char is signed, a byte such as 200 reads back as -56, so it is made unsigned
        // before it is compared with the index.
        EXPECT_EQ(static_cast<unsigned char>(one), i);
    }
}

TEST_F(PrfTest, QueryDataAndSizeRefuseMissingKeysAndSmallBuffers) {
    Session s(path);
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "TOVRAK", "FONT", "8.Helv"));
    ULONG size = 0;
    ASSERT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "TOVRAK", "FONT", &size));
    EXPECT_EQ(size, 7u) << "a string's size counts its terminator";
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "TOVRAK", "NONE", &size));
    EXPECT_EQ(WinGetLastError(s.hab), PMERR_NOT_FOUND);

    char buffer[16] = {};
    // Exactly enough for "8.Helv" and its terminator; a value that fills the buffer is not
    // refused.
    ULONG room = 7;
    EXPECT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "TOVRAK", "FONT", buffer, &room));
    EXPECT_EQ(room, 7u);
    EXPECT_STREQ(buffer, "8.Helv");

    char small[16] = {};
    // Unlike the string query, the data query reports a short buffer as a failure, though it still
    // delivers the bytes that fit. It adds no terminator: `small` reads as "8.H" only because it
    // was zeroed beforehand.
    room = 3;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "TOVRAK", "FONT", small, &room));
    EXPECT_EQ(WinGetLastError(s.hab), PMERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(room, 3u);
    EXPECT_STREQ(small, "8.H");

    // The previous call left 3 here. The full size is given again so that the missing key is the
    // one reason to fail.
    room = sizeof buffer;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "TOVRAK", "NONE", buffer, &room));
    EXPECT_EQ(WinGetLastError(s.hab), PMERR_NOT_FOUND);
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "TOVRAK", "FONT", buffer, nullptr));
    EXPECT_EQ(WinGetLastError(s.hab), PMERR_INVALID_PARAMETER);
}

TEST_F(PrfTest, QueryIntTakesTheLeadingDecimalNumber) {
    Session s(path);
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    struct Case {
        const char* stored;
        LONG expected;
    };
    // Leading blanks and a single sign are accepted, then digits up to the first other character.
    // A digit must follow the sign directly, so "- 3" and "+-3" give 0. Leading zeros do not mean
    // octal. Numbers out of range stop at the nearest limit instead of wrapping, so "99999999999"
    // gives kMax.
    const Case cases[] = {
        {"42", 42},
        {"  -17 points", -17},
        {"+5", 5},
        {"007", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 3", 0},
        {"+-3", 0},
        {"2147483647", kMax},
        {"99999999999", kMax},
        {"-2147483648", kMin},
        {"-99999999999999999999999", kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "N", "n", c.stored));
        // No row expects the default -1, so falling back to it would show. A key that exists but
        // holds no number, such as "abc", gives 0 and not the default.
        EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "N", "n", -1), c.expected);
    }
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "N", "missing", 99), 99);
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, nullptr, "n", 98), 98);
}

TEST_F(PrfTest, NullValuesDeleteKeysAndNullKeysDeleteApplications) {
    Session s(path);
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "A", "one", "1"));
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "A", "two", "2"));
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "B", "three", "3"));
    ULONG size = 0;
    // A null value removes just this key; its neighbour "two" must still be there.
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "A", "one", nullptr));
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "A", "one", &size));
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "A", "two", &size));
    // A null key removes the application with the keys it still has, and "B" is not touched.
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "A", nullptr, nullptr, 0));
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "A", "two", &size));
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "B", "three", &size));
    // The session is still open here, so the deletion must reach the disk with the call itself and
    // not at shutdown.
    EXPECT_EQ(file_bytes(path).find("\"A\""), std::string::npos) << "gone from the file too";

    EXPECT_FALSE(PrfWriteProfileString(HINI_USERPROFILE, nullptr, "k", "v"));
    EXPECT_EQ(WinGetLastError(s.hab), PMERR_INVALID_APP_NAME);
}

TEST_F(PrfTest, ADamagedProfileReadsAsDefaultsWithOneLineOnStderr) {
    // The last value has no closing quote, as if the file had been cut off in the middle of it.
    // The readable start of "12.Courier" must not be used.
    write_file(path, "pm-profile 1\n[\"TOVRAK\"]\n\"FONT\" = \"12.Courier");
    // The session starts before stderr is captured, so the line counted below has to come from the
    // queries: the damage is reported when the profile is first needed.
    Session s(path);
    ::testing::internal::CaptureStderr();
    char font[128];
    const ULONG n =
        PrfQueryProfileString(HINI_USERPROFILE, "TOVRAK", "FONT", "8.Helv", font, sizeof font);
    const LONG i = PrfQueryProfileInt(HINI_USERPROFILE, "TOVRAK", "OTHER", 5);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(n, 7u);
    EXPECT_STREQ(font, "8.Helv");
    EXPECT_EQ(i, 5);
    // Two queries were made but one line is expected, since the damage is reported once and not
    // per call.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    // A damaged profile can still be written to, and the new value reaches the file at once.
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "TOVRAK", "FONT", "10.Tms Rmn"));
    EXPECT_NE(file_bytes(path).find("\"FONT\" = \"10.Tms Rmn\""), std::string::npos);
}

TEST_F(PrfTest, AWriteThatCannotReachTheDiskFailsAndChangesNothing) {
    // "plain" is a regular file, so nothing can be created beneath it. This holds for root as
    // well, which a folder without write permission would not stop.
    write_file(folder.file("plain"), "x");
    Session s(folder.file("plain/user-profile.ini"));
    ::testing::internal::CaptureStderr(); // the unreadable place is reported once
    EXPECT_FALSE(PrfWriteProfileString(HINI_USERPROFILE, "TOVRAK", "FONT", "8.Helv"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(WinGetLastError(s.hab), PMERR_INI_WRITE_FAILED);
    ULONG size = 0;
    // The refused value must not stay in memory either, or the program would see a setting that is
    // lost at the next start.
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "TOVRAK", "FONT", &size));
}

TEST_F(PrfTest, OpenedProfilesAreFilesOfTheirOwn) {
    Session s(path);
    const std::string own = folder.file("own.ini");
    const HINI ini = PrfOpenProfile(s.hab, own.c_str());
    ASSERT_NE(ini, NULLHANDLE);
    ASSERT_TRUE(PrfWriteProfileString(ini, "A", "k", "v"));
    // The stored "v" is not a number and would read as 0, so getting -1 proves that the key is
    // absent from the user profile.
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "A", "k", -1), -1);
    // Read before the profile is closed: the write does not wait for PrfCloseProfile.
    EXPECT_NE(file_bytes(own).find("\"k\" = \"v\""), std::string::npos);
    EXPECT_TRUE(PrfCloseProfile(ini));
    // The first close ends the handle's life, so a second one is refused like any unknown handle.
    EXPECT_FALSE(PrfCloseProfile(ini));
    EXPECT_EQ(WinGetLastError(s.hab), PMERR_INVALID_INI_FILE_HANDLE);
    EXPECT_EQ(PrfOpenProfile(s.hab, nullptr), NULLHANDLE);
}

TEST(PrfWithoutSystem, CallsFailWithoutCrashing) {
    char buffer[8] = "x";
    ULONG size = 8;
    // No Session exists in this test. The string query returns 0 although a default is given,
    // while the integer query below still returns its default, 3.
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "A", "k", "d", buffer, 8), 0u);
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "A", "k", buffer, &size));
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "A", "k", 3), 3);
    EXPECT_FALSE(PrfWriteProfileString(HINI_USERPROFILE, "A", "k", "v"));
    EXPECT_EQ(PrfOpenProfile(NULLHANDLE, "/tmp/x.ini"), NULLHANDLE);
}

} // namespace
