// One atom table: use counts, case-blind names, integer atoms, unknown atoms, exhaustion.
#include "atoms/atom_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <string>

namespace pm {
namespace {

// Adds a name that is expected to be accepted. A failure is recorded without ending the test, and
// the 0 then returned is no valid atom, so later comparisons fail too.
ATOM added(AtomNames& names, std::string_view name) {
    const Result<ATOM> r = names.add(name);
    EXPECT_TRUE(r.ok()) << name << ": error " << std::hex << r.error();
    return r.ok() ? r.value() : 0;
}

TEST(AtomNames, UseCountsGoUpWithAddsAndTheAtomLeavesWithTheLastDelete) {
    AtomNames names;
    const ATOM atom = added(names, "PRIVATE");
    EXPECT_GE(atom, MIN_STRING_ATOM);
    EXPECT_EQ(added(names, "PRIVATE"), atom);
    EXPECT_EQ(names.usage(atom).value(), 2u);

    EXPECT_TRUE(names.remove(atom).ok());
    EXPECT_EQ(names.usage(atom).value(), 1u);
    // Looking a name up adds no use: the single remove that follows still takes the entry away.
    EXPECT_EQ(names.find("PRIVATE").value(), atom) << "one use is left";

    EXPECT_TRUE(names.remove(atom).ok());
    EXPECT_EQ(names.find("PRIVATE").error(), PMERR_ATOM_NOT_FOUND);
    // The same missing entry gives two errors: "not found" when asked by name, "invalid atom" when
    // asked by number.
    EXPECT_EQ(names.name(atom).error(), PMERR_INVALID_ATOM);
    EXPECT_EQ(names.remove(atom).error(), PMERR_INVALID_ATOM) << "a third delete";
    EXPECT_EQ(names.size(), 0u);
}

TEST(AtomNames, NamesMatchWithoutAsciiCaseAndKeepTheFirstSpelling) {
    AtomNames names;
    const ATOM atom = added(names, "Private");
    struct Case {
        const char* spelling;
        bool same_atom;
    };
    // A trailing space or a missing letter makes another name, and so does a UTF-8 letter in place
    // of the i.
    const Case cases[] = {
        {"PRIVATE", true},   {"private", true}, {"pRiVaTe", true},
        {"Private ", false}, {"Privat", false}, {"Pr\xC3\xAFvate", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spelling);
        const Result<ATOM> found = names.find(c.spelling);
        // False both when the name is not found and when it is found under another atom.
        EXPECT_EQ(found.ok() && found.value() == atom, c.same_atom);
    }
    EXPECT_EQ(added(names, "PRIVATE"), atom);
    EXPECT_EQ(names.name(atom).value(), "Private");
    // One add before the loop and one after it; the lookups in the loop have not counted.
    EXPECT_EQ(names.usage(atom).value(), 2u);

    // Only ASCII folds: the two spellings of a non-ASCII letter stay apart.
    EXPECT_NE(added(names, "\xC3\x84rger"), added(names, "\xC3\xA4rger"));
}

TEST(AtomNames, IntegerAtomsAreTheirNumberAndOutOfRangeNumbersAreRefused) {
    struct Case {
        const char* name;
        ERRORID error;
        ATOM atom; // 0: a string atom
    };
    // A # followed by digits alone is a number, leading zeros ignored, and must lie from 1 to
    // 49151. A number outside that range, or # with nothing behind it, is refused and does not
    // fall back to a string. With any other character in it, as in "#12a" or "# 12", the name is
    // an ordinary string.
    const Case cases[] = {
        {"#1", PMERR_OK, 1},
        {"#123", PMERR_OK, 123},
        {"#0123", PMERR_OK, 123},
        {"#49151", PMERR_OK, MAX_INTEGER_ATOM},
        {"#49152", PMERR_INVALID_ATOM_NAME, 0},
        {"#0", PMERR_INVALID_ATOM_NAME, 0},
        {"#", PMERR_INVALID_ATOM_NAME, 0},
        {"#99999999999999999999", PMERR_INVALID_ATOM_NAME, 0},
        {"#12a", PMERR_OK, 0},
        {"# 12", PMERR_OK, 0},
        {"12", PMERR_OK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case, so that the size check below sees only this case's add.
        AtomNames names;
        const Result<ATOM> r = names.add(c.name);
        // A successful result reports PMERR_OK as its error, so one comparison serves both
        // outcomes.
        ASSERT_EQ(r.error(), c.error);
        if (!r.ok())
            continue;
        if (c.atom != 0) {
            EXPECT_EQ(r.value(), c.atom);
            EXPECT_EQ(names.size(), 0u) << "an integer atom takes no entry";
            EXPECT_EQ(names.find(c.name).value(), c.atom);
        } else {
            EXPECT_GE(r.value(), MIN_STRING_ATOM);
            EXPECT_EQ(names.name(r.value()).value(), c.name);
        }
    }
}

TEST(AtomNames, IntegerAtomsAreNeverCounted) {
    AtomNames names;
    EXPECT_EQ(names.name(123).value(), "#123");
    EXPECT_EQ(names.usage(123).value(), AtomNames::kIntegerAtomUsage);
    // Removing succeeds any number of times although nothing was added, and the atom can still be
    // found afterwards.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(names.remove(123).ok());
    EXPECT_EQ(names.find("#123").value(), 123u);
}

TEST(AtomNames, UnknownAtomsAndBadNamesAreErrors) {
    AtomNames names;
    const ATOM live = added(names, "live");
    const ATOM gone = added(names, "gone");
    ASSERT_TRUE(names.remove(gone).ok());

    // Zero, an atom whose last use is gone, a string value not handed out yet, and two values
    // wider than 16 bits, which must be refused whole: cut to 16 bits they would become 0 and
    // 0xFFFF.
    for (const ATOM atom :
         {ATOM{0}, gone, ATOM{MAX_STRING_ATOM}, ATOM{0x10000}, ATOM{0xFFFFFFFF}}) {
        SCOPED_TRACE(atom);
        EXPECT_EQ(names.name(atom).error(), PMERR_INVALID_ATOM);
        EXPECT_EQ(names.usage(atom).error(), PMERR_INVALID_ATOM);
        EXPECT_EQ(names.remove(atom).error(), PMERR_INVALID_ATOM);
    }
    EXPECT_EQ(names.usage(live).value(), 1u) << "failed calls leave other atoms alone";

    // The limit itself is accepted; one character more is refused.
    const std::string longest(MAX_ATOM_NAME_LENGTH, 'x');
    EXPECT_TRUE(names.add(longest).ok());
    EXPECT_EQ(names.add(longest + "x").error(), PMERR_INVALID_ATOM_NAME);
    EXPECT_EQ(names.add("").error(), PMERR_INVALID_ATOM_NAME);
    EXPECT_EQ(names.find("").error(), PMERR_INVALID_ATOM_NAME);
    EXPECT_EQ(names.find("never added").error(), PMERR_ATOM_NOT_FOUND);
}

TEST(AtomNames, EveryStringValueCanBeTakenAndAFreedOneIsUsedAgain) {
    AtomNames names;
    // Both ends of the range can be given out, hence the + 1.
    const std::size_t capacity = MAX_STRING_ATOM - MIN_STRING_ATOM + 1;
    std::vector<bool> seen(capacity);
    for (std::size_t i = 0; i < capacity; ++i) {
        const ATOM atom = added(names, "n" + std::to_string(i));
        // The range checks come before the vector is indexed: ASSERT leaves the test on failure,
        // so an atom out of range never reaches seen.
        ASSERT_GE(atom, MIN_STRING_ATOM);
        ASSERT_LE(atom, MAX_STRING_ATOM);
        ASSERT_FALSE(seen[atom - MIN_STRING_ATOM]) << "atom given twice";
        seen[atom - MIN_STRING_ATOM] = true;
    }
    EXPECT_EQ(names.add("one more").error(), PMERR_INSUFFICIENT_MEMORY);
    EXPECT_TRUE(names.add("n7").ok()) << "an existing name still counts up when full";

    // "n100" was added once, so a single remove frees its value. In a full table that is the only
    // free one, and the next new name has to get it.
    const ATOM freed = names.find("n100").value();
    ASSERT_TRUE(names.remove(freed).ok());
    EXPECT_EQ(added(names, "one more"), freed);
}

// A seeded run against a plain model: a map from the folded name to the first spelling and
// its count, checked after every step.
TEST(AtomNames, RandomAddsAndDeletesMatchAModel) {
    struct Model {
        std::string spelling;
        ULONG uses;
        ATOM atom;
    };
    const char* pool[] = {"alpha", "Beta", "GAMMA", "delta", "Epsilon", "zeta"};
    // The fixed seed repeats the same steps on each run. The generator's raw output is used with %
    // and not through a distribution, whose results may differ between standard libraries.
    std::mt19937 rng(20261222);
    AtomNames names;
    std::map<std::string, Model> model;
    auto lower = [](std::string s) {
        // tolower needs a value that fits an unsigned char, hence the cast before the call.
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (int step = 0; step < 20000; ++step) {
        // The random upper-casing below gives the same name in many spellings, which exercises the
        // case folding and the rule that the first spelling stays.
        std::string name = pool[rng() % std::size(pool)];
        for (char& c : name)
            if (rng() % 2)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string key = lower(name);
        const auto it = model.find(key);
        // About two steps in three add and the rest delete, so counts tend to grow. A delete drawn
        // for a name the model does not hold does nothing.
        if (rng() % 3 != 0) {
            const ATOM atom = added(names, name);
            if (it == model.end())
                model.emplace(key, Model{name, 1, atom});
            else {
                ASSERT_EQ(atom, it->second.atom) << "step " << step;
                ++it->second.uses;
            }
        } else if (it != model.end()) {
            ASSERT_TRUE(names.remove(it->second.atom).ok());
            // At zero uses the model forgets the spelling and the atom as well, so a later add of
            // the name starts afresh with its own spelling.
            if (--it->second.uses == 0)
                model.erase(it);
        }
        // The size counts names, not uses, so it stays within the six names of the pool.
        ASSERT_EQ(names.size(), model.size()) << "step " << step;
        for (const auto& [k, m] : model) {
            ASSERT_EQ(names.usage(m.atom).value(), m.uses);
            ASSERT_EQ(names.name(m.atom).value(), m.spelling);
        }
    }
}

} // namespace
} // namespace pm
