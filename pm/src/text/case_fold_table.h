// The generated table of simple case folding runs (see gen_case_fold.py).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pm::inline text::fold_detail {

// Code points first, first + stride, ... (count of them) fold to themselves plus delta.
struct FoldRun {
    std::uint32_t first;
    std::uint16_t count;
    std::uint8_t stride;
    std::int32_t delta;
};

// Sorted by first; the runs do not overlap.
extern const FoldRun kFoldRuns[];
extern const std::size_t kFoldRunCount;

} // namespace pm::inline text::fold_detail
