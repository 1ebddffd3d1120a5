// One atom table's contents: names with use counts, integer atoms and case-blind lookup.
#pragma once

#include "core/result.h"
#include "pm/pmatom.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pm {

// The names of one table. String atoms take the values MIN_STRING_ATOM..MAX_STRING_ATOM; a
// value freed by its last delete is used again by a later add, as PM does, so a program must
// not keep an atom it has deleted. Failures carry the PMERR_ that WinGetLastError reports.
class AtomNames {
public:
    // The integer-atom use count reported by PM: integer atoms are not counted.
    static constexpr ULONG kIntegerAtomUsage = 0xFFFF;

    // PMERR_INVALID_ATOM_NAME, or PMERR_INSUFFICIENT_MEMORY when every value is taken.
    Result<ATOM> add(std::string_view name);
    // PMERR_INVALID_ATOM_NAME or PMERR_ATOM_NOT_FOUND.
    Result<ATOM> find(std::string_view name) const;
    // Drops one use of a string atom; an integer atom is always accepted. PMERR_INVALID_ATOM.
    Status remove(ATOM atom);
    // The name as first added ("#n" for an integer atom). PMERR_INVALID_ATOM.
    Result<std::string> name(ATOM atom) const;
    Result<ULONG> usage(ATOM atom) const;
    // Live string atoms.
    std::size_t size() const { return by_name_.size(); }

private:
    struct Entry {
        std::string name;
        ULONG uses = 0; // 0 marks a free slot
    };

    const Entry* entry(ATOM atom) const;

    std::vector<Entry> entries_;                    // entries_[i] holds atom MIN_STRING_ATOM + i
    std::vector<ATOM> free_;                        // free slots' atoms, last freed reused first
    std::unordered_map<std::string, ATOM> by_name_; // ASCII-lowercased name -> atom
};

} // namespace pm
