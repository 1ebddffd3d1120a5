// One atom table's contents: names with use counts, integer atoms and case-blind lookup.
#include "atoms/atom_names.h"

#include "text/ascii.h"

#include <charconv>

namespace pm {

namespace {

// What a name denotes before any table is consulted.
struct ParsedName {
    enum class Kind { Integer, String, Invalid } kind;
    ATOM integer = 0;
};

// Shared by add and find, so both accept and refuse the same names. Only the form of the name is
// judged here; a String result says nothing about whether the name is in a table.
ParsedName parse_name(std::string_view name) {
    using Kind = ParsedName::Kind;
    if (name.empty() || name.size() > MAX_ATOM_NAME_LENGTH)
        return {Kind::Invalid};
    if (name.front() != '#')
        return {Kind::String};
    const std::string_view digits = name.substr(1);
    if (digits.empty())
        return {Kind::Invalid};
    // A single non-digit makes the whole name an ordinary string: "#12a" and "#-5" are String, not
    // Invalid.
    if (digits.find_first_not_of("0123456789") != std::string_view::npos)
        return {Kind::String};
    ULONG value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars reports overflow through ec, so a long run of digits is refused instead of
    // wrapping into range. Leading zeros are lost: if 7 is in range, "#007" gives atom 7, which
    // name() writes as "#7".
    if (ec != std::errc{} || end != digits.data() + digits.size() || value < MIN_INTEGER_ATOM ||
        value > MAX_INTEGER_ATOM)
        return {Kind::Invalid};
    return {Kind::Integer, value};
}

// PM compares atom names without case; only ASCII letters fold, so that UTF-8 names keep
// their bytes and two different non-ASCII spellings never meet by accident.
std::string folded(std::string_view name) {
    return lowered_ascii(name);
}

bool is_integer_atom(ATOM atom) {
    return atom >= MIN_INTEGER_ATOM && atom <= MAX_INTEGER_ATOM;
}

} // namespace

Result<ATOM> AtomNames::add(std::string_view name) {
    const ParsedName parsed = parse_name(name);
    if (parsed.kind == ParsedName::Kind::Invalid)
        return Error{PMERR_INVALID_ATOM_NAME};
    if (parsed.kind == ParsedName::Kind::Integer)
        return parsed.integer;

    std::string key = folded(name);
    // A name differing only in ASCII case lands here: it gains a use, and the stored spelling
    // stays as it was.
    if (const auto it = by_name_.find(key); it != by_name_.end()) {
        ++entries_[it->second - MIN_STRING_ATOM].uses;
        return it->second;
    }
    ATOM atom = 0;
    if (!free_.empty()) {
        atom = free_.back();
        free_.pop_back();
    } else if (entries_.size() <= MAX_STRING_ATOM - MIN_STRING_ATOM) {
        // The vector never shrinks, so a slot's index fixes its atom for good. At size
        // MAX_STRING_ATOM - MIN_STRING_ATOM this hands out MAX_STRING_ATOM itself; the next growth
        // is refused with the table unchanged.
        atom = MIN_STRING_ATOM + static_cast<ATOM>(entries_.size());
        entries_.emplace_back();
    } else {
        return Error{PMERR_INSUFFICIENT_MEMORY};
    }
    entries_[atom - MIN_STRING_ATOM] = {std::string(name), 1};
    by_name_.emplace(std::move(key), atom);
    return atom;
}

Result<ATOM> AtomNames::find(std::string_view name) const {
    const ParsedName parsed = parse_name(name);
    if (parsed.kind == ParsedName::Kind::Invalid)
        return Error{PMERR_INVALID_ATOM_NAME};
    if (parsed.kind == ParsedName::Kind::Integer)
        return parsed.integer;
    const auto it = by_name_.find(folded(name));
    if (it == by_name_.end())
        return Error{PMERR_ATOM_NOT_FOUND};
    return it->second;
}

Status AtomNames::remove(ATOM atom) {
    if (is_integer_atom(atom))
        return Status::success();
    // entry() also refuses free slots, so the decrement below never starts from 0 and an atom
    // enters free_ once per release.
    if (!entry(atom))
        return Error{PMERR_INVALID_ATOM};
    Entry& e = entries_[atom - MIN_STRING_ATOM];
    if (--e.uses == 0) {
        // The key is worked out again from the stored name, so this must come before the name is
        // cleared.
        by_name_.erase(folded(e.name));
        e.name.clear();
        free_.push_back(atom);
    }
    return Status::success();
}

Result<std::string> AtomNames::name(ATOM atom) const {
    if (is_integer_atom(atom))
        return "#" + std::to_string(atom);
    if (const Entry* e = entry(atom))
        return e->name;
    return Error{PMERR_INVALID_ATOM};
}

Result<ULONG> AtomNames::usage(ATOM atom) const {
    if (is_integer_atom(atom))
        return kIntegerAtomUsage;
    if (const Entry* e = entry(atom))
        return e->uses;
    return Error{PMERR_INVALID_ATOM};
}

// Null for values outside the slots and for free slots. The lower bound is tested first so that
// the subtraction cannot wrap. The pointer goes stale once add() grows entries_.
const AtomNames::Entry* AtomNames::entry(ATOM atom) const {
    if (atom < MIN_STRING_ATOM || atom - MIN_STRING_ATOM >= entries_.size())
        return nullptr;
    const Entry& e = entries_[atom - MIN_STRING_ATOM];
    return e.uses == 0 ? nullptr : &e;
}

} // namespace pm
