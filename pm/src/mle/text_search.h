// Search of the text tree for a pattern, exact or by simple case folding.
//
// One pass over the leaves, copying nothing.
#pragma once

#include "base/vector16.h"
#include "mle/text_tree.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pm::mle {

// A match in internal bytes (LF line ends): [start, end).
struct ByteMatch {
    ByteCount start = 0;
    ByteCount end = 0;
};

class Searcher {
public:
    // `pattern` is in the store's form and not empty.
    Searcher(std::string_view pattern, CaseMode mode);

    // Calls `on_match` for each match within [from, to) (internal bytes at character
    // boundaries), left to right and not overlapping, until it returns false.
    void scan(const TextTree& tree, ByteCount from, ByteCount to,
              const std::function<bool(const ByteMatch&)>& on_match) const {
        scan(tree, from, to, to, on_match);
    }
    // The same for the matches that start before `starts_before`, so that parts of a range can
    // be searched apart: the scan stops there, and reads past it only for a match's end.
    void scan(const TextTree& tree, ByteCount from, ByteCount starts_before, ByteCount to,
              const std::function<bool(const ByteMatch&)>& on_match) const;
    std::optional<ByteMatch> first(const TextTree& tree, ByteCount from, ByteCount starts_before,
                                   ByteCount to) const;

    // The length of a match in positions: simple folding keeps the count of code points.
    Ipt length() const { return length_; }

private:
    // Up to four byte values, one of which a candidate's byte must equal; `any` when the pattern
    // allows more. When the values are one ASCII letter in either case, `letter` is its lower
    // case, which one masked compare finds.
    struct ByteSet {
        std::array<unsigned char, 4> values{};
        bool any = true;
        unsigned char letter = 0;
        // The letter (or the values) in every lane, made once for the scan's 16-byte test.
        std::array<V16, 4> splats{};
        bool contains(unsigned char c) const;
        // Lanes of `v` that the set holds.
        V16 lanes(V16 v) const;
        void make_splats();
    };
    class Reader;

    std::optional<ByteMatch> first_in_chunk(const ChunkCursor& cursor, ByteCount pos,
                                            ByteCount to) const;
    std::optional<ByteMatch> exact_in_chunk(const ChunkCursor& cursor, ByteCount pos,
                                            ByteCount to) const;
    std::optional<ByteMatch> folded_in_chunk(const ChunkCursor& cursor, ByteCount pos,
                                             ByteCount to) const;
    // The first place in chunk[from, n) that passes the byte filter, or n.
    std::size_t next_candidate(std::string_view chunk, std::size_t from) const;
    // Whether the two characters at chunk[c], when both are ASCII, already rule out a match: a
    // cheap test before following a candidate with a Reader.
    bool ruled_out_early(std::string_view chunk, std::size_t c) const;
    // Whether the folded pattern matches at the reader; leaves the reader after the match.
    bool folded_match(Reader& reader) const;
    // Whether the folded pattern matches at chunk[c] when the pattern folds to ASCII and the
    // chunk holds as many ASCII bytes there: then no Reader is needed. Nullopt otherwise.
    std::optional<bool> ascii_folded_match(std::string_view chunk, std::size_t c) const;

    std::string pattern_;
    CaseMode mode_;
    Ipt length_ = 0;
    std::vector<char32_t> folded_;
    bool folds_to_ascii_ = false;
    ByteSet first_set_;
    ByteSet second_set_; // for the byte after the first, when the first is always one byte
};

} // namespace pm::mle
