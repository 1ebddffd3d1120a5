// The window system's atom tables: the system atom table and the tables programs create.
#pragma once

#include "atoms/atom_names.h"
#include "core/service.h"

#include <map>

namespace pm {

// Owns every atom table and hands out their handles. Handles carry a tag in the high word so
// that a window or other handle passed by mistake is refused, and a destroyed table's handle
// is never given out again.
class AtomTable : public Service {
public:
    AtomTable();

    HATOMTBL system_table() const { return kSystemTable; }
    HATOMTBL create();
    // PMERR_INVALID_ATOM_TABLE for the system table and for handles that are no table.
    Status destroy(HATOMTBL table);

    // The table of a handle, or nullptr.
    AtomNames* names(HATOMTBL table);
    const AtomNames* names(HATOMTBL table) const;

private:
    static constexpr HATOMTBL kTagMask = 0xFF000000;
    static constexpr HATOMTBL kTag = 0xA7000000;
    static constexpr HATOMTBL kSystemTable = kTag | 1;

    std::map<HATOMTBL, AtomNames> tables_;
    HATOMTBL next_ = kSystemTable + 1;
};

} // namespace pm
