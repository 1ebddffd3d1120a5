// The window system's atom tables: the system atom table and the tables programs create.
#include "atoms/atom_table.h"

namespace pm {

AtomTable::AtomTable() {
    tables_.emplace(kSystemTable, AtomNames{});
}

HATOMTBL AtomTable::create() {
    // The low 24 bits count tables made in this session; running out would take sixteen
    // million creations, after which creation fails rather than reusing a handle.
    if ((next_ & kTagMask) != kTag)
        return NULLHANDLE;
    const HATOMTBL handle = next_++;
    tables_.emplace(handle, AtomNames{});
    return handle;
}

Status AtomTable::destroy(HATOMTBL table) {
    if (table == kSystemTable || tables_.erase(table) == 0)
        return Error{PMERR_INVALID_ATOM_TABLE};
    return Status::success();
}

AtomNames* AtomTable::names(HATOMTBL table) {
    const auto it = tables_.find(table);
    return it == tables_.end() ? nullptr : &it->second;
}

const AtomNames* AtomTable::names(HATOMTBL table) const {
    const auto it = tables_.find(table);
    return it == tables_.end() ? nullptr : &it->second;
}

} // namespace pm
