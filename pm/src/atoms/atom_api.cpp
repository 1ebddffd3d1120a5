// The Win*Atom* calls: PM's atom API over the System's atom tables.
#include "atoms/atom_table.h"
#include "core/api.h"
#include "pm/pmatom.h"

#include <algorithm>
#include <cstring>

using pm::api::fail;

namespace {

// The table a call names, or nullptr with the reason recorded for WinGetLastError.
pm::AtomNames* names_of(HATOMTBL table) {
    // With no core there is nothing to call set_error on, so this path returns nullptr before any
    // table lookup.
    pm::Core* core = pm::api::core();
    if (!core)
        return nullptr;
    pm::AtomNames* names = core->service<pm::AtomTable>().names(table);
    if (!names)
        core->set_error(PMERR_INVALID_ATOM_TABLE);
    return names;
}

// A name argument; NULL is no name at all.
bool valid_name(PCSZ name) {
    if (!name)
        return fail(PMERR_INVALID_ATOM_NAME, false);
    return true;
}

// Unwraps a table's Result for the API: `failure` is what the program gets back once the error is
// recorded.
template <class T>
T value_or_fail(const pm::Result<T>& r, T failure) {
    return r.ok() ? r.value() : fail(r.error(), failure);
}

} // namespace

HATOMTBL WinQuerySystemAtomTable() {
    pm::Core* core = pm::api::core();
    return core ? core->service<pm::AtomTable>().system_table() : NULLHANDLE;
}

// Both arguments are ignored, since the table's storage grows as names are added.
HATOMTBL WinCreateAtomTable(ULONG, ULONG) {
    pm::Core* core = pm::api::core();
    if (!core)
        return NULLHANDLE;
    const HATOMTBL table = core->service<pm::AtomTable>().create();
    // AtomTable::create yields NULLHANDLE only when its handle counter has run out of the tagged
    // range.
    return table != NULLHANDLE ? table : fail(PMERR_INSUFFICIENT_MEMORY, HATOMTBL{NULLHANDLE});
}

// The result is inverted compared with creation: NULLHANDLE means success, and a refused handle
// comes back unchanged. The system table is refused this way too.
HATOMTBL WinDestroyAtomTable(HATOMTBL table) {
    pm::Core* core = pm::api::core();
    if (!core)
        return table;
    const pm::Status s = core->service<pm::AtomTable>().destroy(table);
    return s ? HATOMTBL{NULLHANDLE} : fail(s.error(), table);
}

ATOM WinAddAtom(HATOMTBL table, PCSZ name) {
    pm::AtomNames* names = names_of(table);
    // The table is checked first, so a call with both arguments bad reports the table. The name
    // check must come before add, because a string_view cannot be built from a null pointer.
    if (!names || !valid_name(name))
        return 0;
    return value_or_fail(names->add(name), ATOM{0});
}

ATOM WinFindAtom(HATOMTBL table, PCSZ name) {
    pm::AtomNames* names = names_of(table);
    if (!names || !valid_name(name))
        return 0;
    return value_or_fail(names->find(name), ATOM{0});
}

ATOM WinDeleteAtom(HATOMTBL table, ATOM atom) {
    pm::AtomNames* names = names_of(table);
    if (!names)
        return atom;
    const pm::Status s = names->remove(atom);
    // As with destroying a table, 0 is success and the atom itself is failure.
    return s ? ATOM{0} : fail(s.error(), atom);
}

ULONG WinQueryAtomName(HATOMTBL table, ATOM atom, PSZ buffer, ULONG size) {
    pm::AtomNames* names = names_of(table);
    if (!names)
        return 0;
    // A size of 0 must be stopped here, or the unsigned `size - 1` below would wrap to a huge
    // count.
    if (!buffer || size == 0)
        return fail(PMERR_INVALID_PARAMETER, ULONG{0});
    const pm::Result<std::string> name = names->name(atom);
    if (!name)
        return fail(name.error(), ULONG{0});
    // A long name is cut to leave room for the NUL, without an error: "Hello" with size 4 copies
    // "Hel", puts the NUL at index 3 and returns 3.
    const std::size_t copied = std::min<std::size_t>(name.value().size(), size - 1);
    std::memcpy(buffer, name.value().data(), copied);
    buffer[copied] = '\0';
    return static_cast<ULONG>(copied);
}

ULONG WinQueryAtomLength(HATOMTBL table, ATOM atom) {
    pm::AtomNames* names = names_of(table);
    if (!names)
        return 0;
    const pm::Result<std::string> name = names->name(atom);
    // The length leaves out the NUL, so a buffer for the whole name needs one byte more.
    return name ? static_cast<ULONG>(name.value().size()) : fail(name.error(), ULONG{0});
}

ULONG WinQueryAtomUsage(HATOMTBL table, ATOM atom) {
    pm::AtomNames* names = names_of(table);
    if (!names)
        return 0;
    // A live string atom has at least one use, so 0 can only mean failure.
    return value_or_fail(names->usage(atom), ULONG{0});
}
