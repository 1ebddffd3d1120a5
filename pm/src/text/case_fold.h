// Simple Unicode case folding, for case-blind search.
#pragma once

#include <vector>

namespace pm::inline text {

// The simple case folding of `c` (one code point to one, so a match keeps its length).
char32_t fold_case(char32_t c);

// Every code point that folds to `folded` (which must be a folding result), itself first.
std::vector<char32_t> fold_class(char32_t folded);

} // namespace pm::inline text
