// Help tables: the program's rows and subtables as resources, and the panel each lookup finds.
#include "help/help_table.h"

#include <gtest/gtest.h>

namespace pm::help {
namespace {

// A module of the test's own, so that its resources meet no other test's.
constexpr HMODULE kModule = 0x7E57;

// The program's tables: every row names subtable 1000 in the resource form.
const HELPSUBITEM kSubtable[] = {{100, 2002}, {114, 3002}, {200, 3003}, {113, 3005},
                                 {150, 2002}, {151, 3006}, {153, 3007}, {154, 3007},
                                 {155, 3007}, {157, 3009}, {0, 0}};
// A high word of 0xFFFF marks the low word as a resource id instead of a pointer. All three
// windows share subtable 1000, so they differ only in the panel they fall back on; the row for
// window 0 ends the table.
const HELPTABLE kTable[] = {{10, MAKELONG(1000, 0xFFFF), 1000},
                            {500, MAKELONG(1000, 0xFFFF), 3010},
                            {400, MAKELONG(1000, 0xFFFF), 3011},
                            {0, {}, 0}};
// No subtable 1001 is registered, so this table can be found but not completed.
const HELPTABLE kTableWithMissingSubtable[] = {{10, MAKELONG(1001, 0xFFFF), 1000}, {0, {}, 0}};
const PmResource<HELPTABLE> table_resource(kModule, 1, &kTable[0]);
const PmResource<HELPTABLE> broken_resource(kModule, 2, &kTableWithMissingSubtable[0]);
const PmResource<HELPSUBITEM> subtable_resource(kModule, 1000, &kSubtable[0]);

TEST(HelpTable, LooksUpItemsDialogsAndWindowsByTheirRows) {
    ULONG error = 0;
    const auto table = HelpTable::load(MAKELONG(1, 0xFFFF), kModule, &error);
    ASSERT_TRUE(table.has_value());
    struct Case {
        const char* what;
        USHORT window;
        USHORT item; // 0: the window itself
        USHORT panel;
    };
    // Item 161 is not in the subtable, so window 10 falls back on its own panel, 1000. Item 154 is
    // in it, yet window 550 gets 0: without a row there is no way to a subtable.
    const Case cases[] = {
        {"a menu item of the main window", 10, 154, 3007},
        {"a submenu of the main window", 10, 114, 3002},
        {"the main window", 10, 0, 1000},
        {"an item without an entry: its window's panel", 10, 161, 1000},
        {"a control of the Find dialog without an entry", 500, 53, 3010},
        {"the Find dialog", 500, 0, 3010},
        {"the Replace dialog", 400, 0, 3011},
        {"the Replace dialog's Goto item, shared subtable", 400, 157, 3009},
        {"a window without a row", 550, 0, 0},
        {"an item of a window without a row", 550, 154, 0},
    };
    for (const Case& c : cases) {
        // Item 0 stands for the window itself and takes the other lookup, which goes by the row
        // alone.
        const USHORT got =
            c.item ? table->item_panel(c.window, c.item) : table->extended_panel(c.window);
        EXPECT_EQ(got, c.panel) << c.what;
    }
}

TEST(HelpTable, RowsOfTheProgramsOwnNeedNoResource) {
    static const HELPSUBITEM items[] = {{7, 70}, {0, 0}};
    // Window 4 has no subtable at all, so any item of it gives the row's panel: item 7 gives 40
    // there, but 70 in window 3.
    static const HELPTABLE rows[] = {{3, items, 30}, {4, {}, 40}, {0, {}, 0}};
    ULONG error = 0;
    const auto table = HelpTable::load(rows, NULLHANDLE, &error);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->item_panel(3, 7), 70);
    EXPECT_EQ(table->item_panel(4, 7), 40);
}

TEST(HelpTable, AMissingTableOrSubtableIsAnError) {
    ULONG error = 0;
    EXPECT_FALSE(HelpTable::load(MAKELONG(9, 0xFFFF), kModule, &error).has_value());
    EXPECT_EQ(error, HMERR_HELPTABLE_NOT_FOUND);
    // Table 2 itself exists; loading fails on the subtable its row names, and the code tells this
    // apart from a missing table.
    EXPECT_FALSE(HelpTable::load(MAKELONG(2, 0xFFFF), kModule, &error).has_value());
    EXPECT_EQ(error, HMERR_SUBTABLE_NOT_FOUND);
    // The table of another module is not found in this one.
    EXPECT_FALSE(HelpTable::load(MAKELONG(1, 0xFFFF), NULLHANDLE, &error).has_value());
}

} // namespace
} // namespace pm::help
