// Case folding lookups over the generated run table, with ASCII answered directly.
#include "text/case_fold.h"

#include "text/case_fold_table.h"

#include <algorithm>

namespace pm::inline text {

using fold_detail::FoldRun;
using fold_detail::kFoldRunCount;
using fold_detail::kFoldRuns;

char32_t fold_case(char32_t c) {
    if (c < 0x80) {
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    }
    // Steps back from the first run that starts past `c` to the last one starting at or before it.
    // This relies on the table being sorted by `first`; when no run starts that early, `c` folds
    // to itself.
    const FoldRun* end = kFoldRuns + kFoldRunCount;
    const FoldRun* run = std::upper_bound(kFoldRuns, end, c,
                                          [](char32_t v, const FoldRun& r) { return v < r.first; });
    if (run == kFoldRuns) {
        return c;
    }
    --run;
    // With first 0x100, stride 2 and delta 1, say, 0x102 gives k = 1 and folds to 0x103, while
    // 0x103 leaves a remainder and stays.
    const std::uint32_t k = (c - run->first) / run->stride;
    if (k >= run->count || (c - run->first) % run->stride != 0) {
        return c;
    }
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + run->delta);
}

std::vector<char32_t> fold_class(char32_t folded) {
    std::vector<char32_t> members{folded};
    for (std::size_t i = 0; i < kFoldRunCount; ++i) {
        const FoldRun& run = kFoldRuns[i];
        // Undoes each run's delta in signed 64 bits, so that a source before the run shows as a
        // negative k.
        const std::int64_t source = static_cast<std::int64_t>(folded) - run.delta;
        const std::int64_t k = source - run.first;
        if (k >= 0 && k % run.stride == 0 && k / run.stride < run.count) {
            members.push_back(static_cast<char32_t>(source));
        }
    }
    return members;
}

} // namespace pm::inline text
