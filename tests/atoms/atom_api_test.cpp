// The Win*Atom* calls through a running window system: return values, buffers, WinGetLastError
// and handles that are no atom table.
#include "host/headless/headless_host.h"
#include "pm/pmatom.h"
#include "pm/pmerr.h"
#include "pm/pmwin.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test runs on its own fixture object. The members are built in declaration order, and that
// order matters: the system has to run before WinInitialize, and both come before the system table
// is asked for.
class AtomApiTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the anchor block is given up
    // while the system still exists.
    ~AtomApiTest() override { WinTerminate(hab); }

    pm::System system{std::make_unique<pm::HeadlessHost>()};
    HAB hab = WinInitialize(0);
    HATOMTBL table = WinQuerySystemAtomTable();
};

TEST_F(AtomApiTest, ThePrivateFormatAtomIsAddedUsedAndDeleted) {
    ASSERT_NE(table, NULLHANDLE);
    EXPECT_EQ(WinQuerySystemAtomTable(), table);
    const ATOM atom = WinAddAtom(table, "PRIVATE");
    EXPECT_GE(atom, MIN_STRING_ATOM) << "clear of the predefined clipboard formats";
    EXPECT_EQ(WinAddAtom(table, "Private"), atom);
    EXPECT_EQ(WinFindAtom(table, "private"), atom);
    // Only the two adds count; the WinFindAtom call between them and this line leaves the count
    // alone.
    EXPECT_EQ(WinQueryAtomUsage(table, atom), 2u);
    EXPECT_EQ(WinQueryAtomLength(table, atom), 7u);

    // WinDeleteAtom returns 0 on success and the atom itself on failure. Two deletes balance the
    // two adds, and the third finds nothing left.
    EXPECT_EQ(WinDeleteAtom(table, atom), 0u);
    EXPECT_EQ(WinDeleteAtom(table, atom), 0u);
    EXPECT_EQ(WinDeleteAtom(table, atom), atom) << "a delete too many";
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_ATOM);
    EXPECT_EQ(WinFindAtom(table, "PRIVATE"), 0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_ATOM_NOT_FOUND);
    EXPECT_EQ(WinQueryAtomUsage(table, atom), 0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_ATOM);
}

TEST_F(AtomApiTest, QueryAtomNameCutsToTheBuffer) {
    const ATOM atom = WinAddAtom(table, "PRIVATE");
    struct Case {
        ULONG room;
        ULONG copied;
        const char* text;
    };
    // The room includes the terminator, so at most room - 1 characters are copied: room 4 gives
    // "PRI" and 3, room 7 loses just the final E, and room 1 holds only the terminator.
    const Case cases[] = {
        {64, 7, "PRIVATE"}, {8, 7, "PRIVATE"}, {7, 6, "PRIVAT"}, {4, 3, "PRI"}, {1, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(WinQueryAtomName(table, atom, buffer, c.room), c.copied);
        EXPECT_STREQ(buffer, c.text);
        // The terminator sits at index c.copied, so the next byte must still hold the fill
        // character.
        EXPECT_EQ(buffer[c.copied + 1], '#') << "nothing written past the terminator";
    }
    char buffer[8];
    // Room 0 cannot even take a terminator and is an error, unlike room 1 above.
    EXPECT_EQ(WinQueryAtomName(table, atom, buffer, 0), 0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_PARAMETER);
    EXPECT_EQ(WinQueryAtomName(table, atom, nullptr, 8), 0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_PARAMETER);
    // Atom 123 was never added: an integer atom's name is made from its number, here four
    // characters.
    EXPECT_EQ(WinQueryAtomName(table, 123, buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "#123");
}

TEST_F(AtomApiTest, HandlesThatAreNoTableFailEveryCall) {
    const HATOMTBL own = WinCreateAtomTable(0, 0);
    ASSERT_NE(own, NULLHANDLE);
    const ATOM in_own = WinAddAtom(own, "mine");
    EXPECT_EQ(WinFindAtom(table, "mine"), 0u) << "private tables keep their names";
    // Destroying the table here turns its handle into the stale one that heads the list below.
    EXPECT_EQ(WinDestroyAtomTable(own), NULLHANDLE);

    for (const HATOMTBL bad : {own, HATOMTBL{NULLHANDLE}, HATOMTBL{HWND_DESKTOP}}) {
        SCOPED_TRACE(bad);
        char buffer[8];
        EXPECT_EQ(WinAddAtom(bad, "x"), 0u);
        EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_ATOM_TABLE);
        EXPECT_EQ(WinFindAtom(bad, "mine"), 0u);
        EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_ATOM_TABLE);
        // A failed delete hands back the atom, and a failed destroy below hands back the table
        // handle; the other calls report failure as 0.
        EXPECT_EQ(WinDeleteAtom(bad, in_own), in_own);
        EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_ATOM_TABLE);
        EXPECT_EQ(WinQueryAtomName(bad, in_own, buffer, sizeof buffer), 0u);
        EXPECT_EQ(WinQueryAtomLength(bad, in_own), 0u);
        EXPECT_EQ(WinQueryAtomUsage(bad, in_own), 0u);
        EXPECT_EQ(WinDestroyAtomTable(bad), bad);
        EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_ATOM_TABLE);
    }
    // The system table is a valid handle for the other calls, yet destroying it is refused with
    // the same error as a bad handle.
    EXPECT_EQ(WinDestroyAtomTable(table), table) << "the system table stays";
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_ATOM_TABLE);
}

TEST_F(AtomApiTest, BadNamesAreRefused) {
    EXPECT_EQ(WinAddAtom(table, nullptr), 0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_ATOM_NAME);
    EXPECT_EQ(WinAddAtom(table, ""), 0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_ATOM_NAME);
    EXPECT_EQ(WinFindAtom(table, nullptr), 0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_ATOM_NAME);
    // 60000 lies above the integer atom range, and the name is refused rather than stored as a
    // string.
    EXPECT_EQ(WinAddAtom(table, "#60000"), 0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_ATOM_NAME);
    EXPECT_EQ(WinAddAtom(table, "#7"), 7u);
}

// A plain TEST without the fixture: no system is built and there is no anchor block, so only
// return values are checked. The handles 1 and 5 are arbitrary.
TEST(AtomApiWithoutSystem, CallsFailWithoutCrashing) {
    char buffer[8];
    EXPECT_EQ(WinQuerySystemAtomTable(), NULLHANDLE);
    EXPECT_EQ(WinCreateAtomTable(0, 0), NULLHANDLE);
    EXPECT_EQ(WinAddAtom(1, "x"), 0u);
    EXPECT_EQ(WinFindAtom(1, "x"), 0u);
    EXPECT_EQ(WinDeleteAtom(1, 0xC000), 0xC000u);
    EXPECT_EQ(WinQueryAtomName(1, 0xC000, buffer, sizeof buffer), 0u);
    EXPECT_EQ(WinDestroyAtomTable(5), 5u);
}

} // namespace
