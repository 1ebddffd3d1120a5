// The accelerator tables of a System: handles, the tables, and which frame holds which.
#include "menus/accel_tables.h"

#include "core/handle.h"

#include <iterator>

namespace pm::menus {

namespace {

// The handle kind of accelerator tables: a tag beside the core's own kinds.
constexpr auto kAccelKind = HandleKind(0xC);

} // namespace

HACCEL AccelTables::add(AccelTable table) {
    std::size_t index = 0;
    // Takes the first slot emptied by remove before growing the list, so live tables keep the
    // index their handles carry.
    while (index < slots_.size() && slots_[index].table)
        ++index;
    if (index == slots_.size())
        slots_.emplace_back();
    Slot& slot = slots_[index];
    slot.table = std::move(table);
    return make_handle(kAccelKind, slot.generation, std::uint32_t(index));
}

const AccelTable* AccelTables::find(HACCEL haccel) const {
    const HandleParts parts = split_handle(haccel);
    if (parts.kind != kAccelKind || parts.index >= slots_.size())
        return nullptr;
    const Slot& slot = slots_[parts.index];
    // The slot counts generations without limit while a handle carries the count reduced by
    // kHandleGenerations, so the slot's is reduced before comparing.
    return slot.table && slot.generation % kHandleGenerations == parts.generation ? &*slot.table
                                                                                  : nullptr;
}

bool AccelTables::remove(HACCEL haccel) {
    if (!find(haccel))
        return false;
    Slot& slot = slots_[split_handle(haccel).index];
    slot.table.reset();
    // Makes the removed handle stale: a table added to this slot later gets a different
    // generation, and find rejects the old handle.
    ++slot.generation;
    // Several windows, and the queue, may hold the same table. Each entry goes, so table_of does
    // not return the dead handle.
    std::erase_if(held_, [haccel](const auto& entry) { return entry.second == haccel; });
    return true;
}

void AccelTables::set_for(HWND frame, HACCEL haccel) {
    // A null handle removes the entry instead of storing it, so held_ lists only windows that have
    // a table.
    if (haccel)
        held_[frame] = haccel;
    else
        held_.erase(frame);
}

HACCEL AccelTables::table_of(HWND frame) const {
    const auto it = held_.find(frame);
    return it == held_.end() ? NULLHANDLE : it->second;
}

} // namespace pm::menus
