// A help table as the help manager keeps it: a copy of the program's rows and subtables.
#pragma once

#include "pm/pmhelp.h"

#include <optional>
#include <vector>

namespace pm::help {

struct HelpRow {
    USHORT window_id = 0;
    std::vector<HELPSUBITEM> items; // the row's subtable, without its zero entry
    USHORT extended_panel = 0;
};

class HelpTable {
public:
    // Copies the table `ref` names: the resource form finds the table and its rows' subtables
    // in module `hmod`. On failure, *error is HMERR_HELPTABLE_NOT_FOUND or
    // HMERR_SUBTABLE_NOT_FOUND. A null table (neither form) is an empty table: the instance
    // then has no context help, only the commands.
    static std::optional<HelpTable> load(PHELPTABLE ref, HMODULE hmod, ULONG* error);

    const HelpRow* row(USHORT window_id) const;
    // The panel for item `item` of window `window_id`: its subtable's entry, else the row's
    // extended panel (an item without an entry has no panel of its own); 0 when the window
    // has no row.
    USHORT item_panel(USHORT window_id, USHORT item) const;
    // The row's extended panel; 0 when the window has no row.
    USHORT extended_panel(USHORT window_id) const;

private:
    std::vector<HelpRow> rows_;
};

} // namespace pm::help
