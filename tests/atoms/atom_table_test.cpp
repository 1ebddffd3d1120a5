// The atom tables as a whole: the system table's handle, private tables, stale handles.
#include "atoms/atom_table.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

// Each test builds its own AtomTable, takes HATOMTBL handles from system_table() and create(), and
// reaches the names through names(), which gives a null pointer for a handle that is no table. A
// refused destroy() reports its reason through error(). The system table is reached by the same
// calls but must outlive an attempt to destroy it.
TEST(AtomTable, TheSystemTableIsDistinctAndCannotBeDestroyed) {
    AtomTable tables;
    const HATOMTBL system = tables.system_table();
    ASSERT_NE(tables.names(system), nullptr);
    const HATOMTBL own = tables.create();
    ASSERT_NE(own, NULLHANDLE);
    EXPECT_NE(own, system);
    EXPECT_EQ(tables.destroy(system).error(), PMERR_INVALID_ATOM_TABLE);
    EXPECT_NE(tables.names(system), nullptr);
}

TEST(AtomTable, TablesKeepTheirOwnNames) {
    AtomTable tables;
    AtomNames& system = *tables.names(tables.system_table());
    const HATOMTBL own_handle = tables.create();
    AtomNames& own = *tables.names(own_handle);

    const ATOM in_system = system.add("PRIVATE").value();
    EXPECT_EQ(own.find("PRIVATE").error(), PMERR_ATOM_NOT_FOUND);
    const ATOM in_own = own.add("PRIVATE").value();
    // Adding a name that is already there raises its count: two adds in `own` give usage 2, while
    // the same name in the system table stays at 1.
    ASSERT_TRUE(own.add("PRIVATE").ok());
    EXPECT_EQ(system.usage(in_system).value(), 1u);
    EXPECT_EQ(own.usage(in_own).value(), 2u);

    ASSERT_TRUE(tables.destroy(own_handle).ok());
    EXPECT_EQ(system.usage(in_system).value(), 1u) << "destroying a table leaves the others";
}

TEST(AtomTable, DestroyedAndForeignHandlesAreNoTable) {
    AtomTable tables;
    const HATOMTBL first = tables.create();
    ASSERT_TRUE(tables.destroy(first).ok());
    const HATOMTBL second = tables.create();
    EXPECT_NE(second, first) << "a destroyed table's handle is not given out again";

    // The destroyed handle is tried while `second` is alive, so a stale handle must fail rather
    // than reach the newer table.
    for (const HATOMTBL handle : {first, HATOMTBL{NULLHANDLE}, HATOMTBL{1}, HATOMTBL{0xFFFFFFFF},
                                  tables.system_table() + 1000}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(tables.names(handle), nullptr);
        EXPECT_EQ(tables.destroy(handle).error(), PMERR_INVALID_ATOM_TABLE);
    }
    EXPECT_NE(tables.names(second), nullptr);
}

} // namespace
} // namespace pm
