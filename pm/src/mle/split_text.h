// The store's work on a big text cut into parts, each done on a thread of its own.
#pragma once

#include "mle/text_search.h"
#include "mle/tree_nodes.h"
#include "mle/work_split.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm::mle {

// Decodes raw input (see decode_input) into leaves, cut into parts at line ends or character
// starts, each part decoded into leaves of its own, as `workers` allow; the runs are joined in
// order. Returns the raw end of the input that the next input could still change.
std::string decode_to_leaves(std::string_view bytes, Workers& workers, tree::Entries& out);

// Joins runs of leaves made in order into one, each leaf at least kLeafMin long unless the whole
// is one leaf.
tree::Entries join_runs(std::vector<tree::Entries>&& runs);

// Every match of `searcher` in [cuts.front(), cuts.back()) (character boundaries in order), left
// to right and not overlapping as one scan of the whole range finds them, replaced by `with`
// (in the store's form). Each part [cuts[k], cuts[k + 1]) is scanned and rebuilt on a thread of
// its own, after any cut that a match crosses has been moved past it or dropped.
struct ChangedText {
    std::int64_t count = 0;
    ByteMatch span;    // from the first match's start to the last one's end
    tree::Entries run; // the leaves of the span's new text
};
ChangedText changed_text(const Searcher& searcher, const TextTree& tree,
                         const std::vector<Location>& cuts, std::string_view with,
                         Workers& workers);

} // namespace pm::mle
