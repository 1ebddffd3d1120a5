// Simple case folding: known foldings from each kind of run in the table, classes, idempotence.
#include "text/case_fold.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pm::text {
namespace {

struct Folding {
    char32_t from;
    char32_t to;
};

TEST(CaseFold, KnownFoldings) {
    const Folding cases[] = {
        {U'A', U'a'},
        {U'a', U'a'},
        {U'1', U'1'},
        {U'\u00C9', U'\u00E9'}, // Latin-1 range
        {U'\u00DF', U'\u00DF'}, // sharp s has only a full folding: simple keeps it
        {U'\u1E9E', U'\u00DF'}, // capital sharp s: status S
        {U'\u0100', U'\u0101'}, // alternating pairs (stride 2)
        {U'\u0101', U'\u0101'},
        {U'\u03A3', U'\u03C3'},
        {U'\u03C2', U'\u03C3'}, // capital and final sigma
        {U'\u212A', U'k'},      // Kelvin sign folds into ASCII
        {U'\u212B', U'\u00E5'}, // Angstrom sign
        {U'\u017F', U's'},      // long s
        {U'\u0130', U'\u0130'}, // dotted capital I folds only under T/F statuses
        {U'\u0414', U'\u0434'},
        {U'\u13F8', U'\u13F0'},
        {U'\uAB70', U'\u13A0'},
        {U'\U00010400', U'\U00010428'}, // Deseret, past the BMP
        {U'\U0001E900', U'\U0001E922'}, // Adlam, near the end of the table
        {U'\uFFFD', U'\uFFFD'},
    };
    for (const Folding& f : cases) {
        EXPECT_EQ(static_cast<std::uint32_t>(fold_case(f.from)), static_cast<std::uint32_t>(f.to))
            << std::hex << static_cast<std::uint32_t>(f.from);
    }
}

TEST(CaseFold, FoldingIsIdempotentEverywhere) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const char32_t f = fold_case(c);
        ASSERT_EQ(fold_case(f), f) << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(CaseFold, ClassesHoldEveryCodePointThatFoldsAlike) {
    auto sorted = [](std::vector<char32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(fold_class(U'k')), (std::vector<char32_t>{U'K', U'k', U'\u212A'}));
    EXPECT_EQ(sorted(fold_class(U'\u03C3')),
              (std::vector<char32_t>{U'\u03A3', U'\u03C2', U'\u03C3'}));
    EXPECT_EQ(fold_class(U'1'), std::vector<char32_t>{U'1'});
    for (char32_t member : fold_class(U'\u00E5')) {
        EXPECT_EQ(fold_case(member), U'\u00E5');
    }
}

} // namespace
} // namespace pm::text
