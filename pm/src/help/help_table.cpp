// Help tables: copied from the program's resources or rows, then looked up by window and item.
#include "help/help_table.h"

namespace pm::help {

namespace {

// A zero-ended array of the program's, read up to its end entry.
template <class Row, class IsEnd>
std::vector<Row> until_end(const Row* first, IsEnd is_end) {
    std::vector<Row> rows;
    // The end entry is not copied, and an array that starts with it gives an empty vector. The
    // program must supply one, as nothing else stops the loop.
    for (const Row* r = first; !is_end(*r); ++r)
        rows.push_back(*r);
    return rows;
}

template <class Row>
const Row* resolve(const PMHELPREF<Row>& ref, HMODULE hmod) {
    return ref.is_resource() ? PmQueryResource<Row>(hmod, ref.resource_id()) : ref.rows();
}

bool names_nothing(const PHELPTABLE& ref) {
    return !ref.is_resource() && ref.rows() == nullptr;
}

} // namespace

std::optional<HelpTable> HelpTable::load(PHELPTABLE ref, HMODULE hmod, ULONG* error) {
    HelpTable table;
    if (names_nothing(ref))
        return table;
    const HELPTABLE* first = resolve(ref, hmod);
    // names_nothing has already ruled out a null row pointer, so null here means that the module
    // has no such resource.
    if (!first) {
        *error = HMERR_HELPTABLE_NOT_FOUND;
        return std::nullopt;
    }
    const auto rows = until_end(first, [](const HELPTABLE& r) { return r.idAppWindow == 0; });
    for (const HELPTABLE& r : rows) {
        HelpRow row{r.idAppWindow, {}, r.idExtPanel};
        // A row may do without a subtable; its items stay empty and item_panel answers with the
        // extended panel.
        const bool has_subtable = r.phstHelpSubTable.is_resource() || r.phstHelpSubTable.rows();
        if (has_subtable) {
            const HELPSUBITEM* items = resolve(r.phstHelpSubTable, hmod);
            if (!items) {
                *error = HMERR_SUBTABLE_NOT_FOUND;
                // One missing subtable fails the whole load; the rows copied so far go with the
                // local table.
                return std::nullopt;
            }
            row.items = until_end(items, [](const HELPSUBITEM& i) { return i.idItem == 0; });
        }
        table.rows_.push_back(std::move(row));
    }
    return table;
}

// If a window id occurs twice, the first row wins. The pointer refers into this table and is good
// only as long as the table is.
const HelpRow* HelpTable::row(USHORT window_id) const {
    for (const HelpRow& r : rows_)
        if (r.window_id == window_id)
            return &r;
    return nullptr;
}

USHORT HelpTable::item_panel(USHORT window_id, USHORT item) const {
    const HelpRow* r = row(window_id);
    if (!r)
        return 0;
    // An entry whose panel is 0 yields 0 and does not fall back to the extended panel.
    for (const HELPSUBITEM& i : r->items)
        if (i.idItem == item)
            return i.idPanel;
    return r->extended_panel;
}

USHORT HelpTable::extended_panel(USHORT window_id) const {
    const HelpRow* r = row(window_id);
    return r ? r->extended_panel : 0;
}

} // namespace pm::help
