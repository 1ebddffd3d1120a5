// The resource table: lookup by form, id and module, and string resources cut whole.
#include "pm/pmres.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the typed resource lookups and WinLoadString against three resources registered by the
// PmResource globals below. A form is found by its C++ type, module and id together, and lookups
// are compared by address, so the table has to hand back the very object it was given. The second
// test adds its own id, 42, and leaves ids 40 and 41 alone.
const ULONG kPalette[16] = {};
const char* const kRows[] = {"01", "10"};
const PMPALETTEIMAGE kPicture{2, 2, kPalette, kRows};
const PMICON kIcon{1, &kPicture};
const PMSTRINGRES kGreeting{"Grüße"}; // "Gr", two bytes of ü, "ße": 7 bytes

const PmResource picture(NULLHANDLE, 40, &kPicture);
const PmResource icon(NULLHANDLE, 40, &kIcon);
const PmResource greeting(NULLHANDLE, 41, &kGreeting);

TEST(Resources, TheSameIdUnderTwoTypesGivesEachItsOwnForm) {
    EXPECT_EQ(PmQueryResource<PMPALETTEIMAGE>(NULLHANDLE, 40), &kPicture);
    EXPECT_EQ(PmQueryResource<PMICON>(NULLHANDLE, 40), &kIcon);
    EXPECT_EQ(PmQueryResource<PMSTRINGRES>(NULLHANDLE, 40), nullptr);
    EXPECT_EQ(PmQueryResource<PMICON>(NULLHANDLE, 41), nullptr);
    EXPECT_EQ(PmQueryResource<PMICON>(HMODULE(7), 40), nullptr);
}

TEST(Resources, RegisteringNothingFailsAndAFormIsReplacedByTheNextOne) {
    EXPECT_FALSE(PmRegisterResource<PMICON>(NULLHANDLE, 42, nullptr));
    EXPECT_EQ(PmQueryResource<PMICON>(NULLHANDLE, 42), nullptr);
    const PMICON other{0, nullptr};
    EXPECT_TRUE(PmRegisterResource(NULLHANDLE, 42, &kIcon));
    EXPECT_TRUE(PmRegisterResource(NULLHANDLE, 42, &other));
    EXPECT_EQ(PmQueryResource<PMICON>(NULLHANDLE, 42), &other);
}

TEST(Resources, LoadStringCopiesWholeCharactersOnly) {
    struct Case {
        LONG room;
        const char* expected;
    };
    // The room includes the closing zero: 7 leaves 6 bytes, enough for "Grüß", while 4 leaves 3,
    // which would split the ü, so only "Gr" is copied.
    const Case cases[] = {
        {100, "Grüße"}, {8, "Grüße"}, {7, "Grüß"}, {5, "Grü"}, {4, "Gr"}, {3, "Gr"}, {1, ""},
    };
    for (const Case& c : cases) {
        char buffer[100];
        // With no zeros in the buffer beforehand, the string can only end where WinLoadString
        // ended it.
        std::memset(buffer, 'x', sizeof buffer);
        const LONG n = WinLoadString(NULLHANDLE, NULLHANDLE, 41, c.room, buffer);
        EXPECT_STREQ(buffer, c.expected) << "room " << c.room;
        EXPECT_EQ(n, LONG(std::strlen(c.expected))) << "room " << c.room;
    }
    char buffer[8] = "keep";
    EXPECT_EQ(WinLoadString(NULLHANDLE, NULLHANDLE, 99, 8, buffer), 0);
    // Room 0 cannot hold even the closing zero, so the buffer stays untouched, as for the unknown
    // id.
    EXPECT_EQ(WinLoadString(NULLHANDLE, NULLHANDLE, 41, 0, buffer), 0);
    EXPECT_STREQ(buffer, "keep");
}

} // namespace
