// The table of top-level windows and their stacking order.
#include "top_level.h"

#include <algorithm>

namespace pm::sdl {

TopLevel* WindowTable::find(TopLevelId id) {
    const auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second.get();
}

const TopLevel* WindowTable::find(TopLevelId id) const {
    const auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second.get();
}

TopLevel& WindowTable::add(TopLevelId id, Rect rect) {
    auto& slot = windows_[id];
    // An id already in the table gets a fresh record here: the old one is freed, so pointers to it
    // dangle. order_ is left alone, so a new window has no place in it until the next set_order().
    slot = std::make_unique<TopLevel>();
    slot->id = id;
    slot->rect = rect;
    return *slot;
}

std::unique_ptr<TopLevel> WindowTable::remove(TopLevelId id) {
    const auto found = windows_.find(id);
    if (found == windows_.end()) {
        return nullptr;
    }
    // Taken out before the erase, which would otherwise free the record; the caller can still read
    // its last rect.
    std::unique_ptr<TopLevel> record = std::move(found->second);
    windows_.erase(found);
    std::erase(order_, id);
    if (active_ == id) {
        active_ = 0;
    }
    return record;
}

void WindowTable::set_order(std::span<const TopLevelId> top_first, TopLevelId active) {
    order_.assign(top_first.begin(), top_first.end());
    active_ = active;
}

std::vector<const TopLevel*> WindowTable::top_first() const {
    std::vector<const TopLevel*> result;
    // set_order() stores ids unchecked, so one without a record is skipped here. With order_ {3,
    // 9} and records 1 and 3, the result is 3, then 1.
    for (TopLevelId id : order_) {
        if (const TopLevel* window = find(id)) {
            result.push_back(window);
        }
    }
    // Leftovers follow in ascending id, the map's order.
    for (const auto& [id, window] : windows_) {
        if (std::find(order_.begin(), order_.end(), id) == order_.end()) {
            result.push_back(window.get());
        }
    }
    return result;
}

} // namespace pm::sdl
