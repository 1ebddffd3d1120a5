// Where a text may be cut for the cursor and for word moves: Unicode's grapheme-cluster and word
// boundaries, found by ICU.
#pragma once

#include <string_view>
#include <vector>

namespace pm::inline text {

struct Boundaries {
    // Per code point boundary, 0..length: whether the cursor may stand there (not inside a
    // cluster: a base and its marks, an emoji sequence, a Hangul syllable).
    std::vector<bool> cluster;
    // Per code point boundary, 0..length, by the Unicode word rules (dictionary words in Thai).
    std::vector<bool> word;
};

// The boundaries of `text`. Without ICU's rules (their data missing) every boundary is both,
// every character standing alone: never worse than a text with no clusters.
Boundaries find_boundaries(std::u32string_view text);

} // namespace pm::inline text
