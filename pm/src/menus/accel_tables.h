// The accelerator tables of a System: handles, the tables, and which frame holds which.
#pragma once

#include "pm/pmmenu.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace pm::menus {

struct AccelTable {
    ULONG codepage = 0;
    std::vector<ACCEL> entries;
};

// HACCELs carry a generation, so a destroyed table's handle stays refused when its slot is
// used again.
class AccelTables {
public:
    HACCEL add(AccelTable table);
    // The table, or nullptr for a bad or destroyed handle.
    const AccelTable* find(HACCEL haccel) const;
    // Destroys the table and forgets every frame that held it; false for a bad handle.
    bool remove(HACCEL haccel);

    // The table of a frame (NULLHANDLE: the queue's own); NULLHANDLE sets none.
    void set_for(HWND frame, HACCEL haccel);
    HACCEL table_of(HWND frame) const;

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::optional<AccelTable> table;
    };
    std::vector<Slot> slots_;
    std::map<HWND, HACCEL> held_;
};

} // namespace pm::menus
