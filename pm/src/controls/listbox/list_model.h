// The list box's items and its selection: a plain class, tested without windows.
#pragma once

#include "pm/pmtypes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::controls {

enum class Order { Ascending, Descending };
enum class Match { Exact, Prefix, Substring };
enum class Case { Blind, Sensitive };

class ListModel {
public:
    // PM numbers items with a SHORT.
    static constexpr std::size_t kMaxItems = 32767;

    std::size_t count() const { return items_.size(); }
    const std::string& text(std::size_t i) const { return items_[i].text; }
    ULONG handle(std::size_t i) const { return items_[i].handle; }
    void set_text(std::size_t i, std::string text) { items_[i].text = std::move(text); }
    void set_handle(std::size_t i, ULONG handle) { items_[i].handle = handle; }

    // Inserts at `index` (clamped to the end); returns where it went, nullopt when full.
    std::optional<std::size_t> insert_at(std::size_t index, std::string text);
    // Inserts in order, after the items that compare equal; nullopt when full.
    std::optional<std::size_t> insert_sorted(std::string text, Order order);
    void remove(std::size_t i);
    void clear();

    // The first item after `after` (nullopt: from the first), round to the start, that matches.
    std::optional<std::size_t> search(std::string_view text, Match match, Case c,
                                      std::optional<std::size_t> after) const;

    std::optional<std::size_t> selected() const { return selected_; }
    // Selects `i` (nullopt: nothing); true when the selection changed.
    bool select(std::optional<std::size_t> i);

private:
    struct Item {
        std::string text;
        ULONG handle = 0;
    };
    std::vector<Item> items_;
    std::optional<std::size_t> selected_; // follows its item across inserts and removals
};

// Case-blind order of two texts (ASCII letters folded), ties by the bytes.
bool comes_before(std::string_view a, std::string_view b);

} // namespace pm::controls
