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

// The matches of `searcher` in [cuts.front(), cuts.back()) (character boundaries in order), left
// to right and not overlapping as one scan of the whole range finds them, listed by the part
// [cuts[k], cuts[k + 1]) they start in: each part is scanned on a thread of its own.
std::vector<std::vector<ByteMatch>> matches_by_part(const Searcher& searcher, const TextTree& tree,
                                                    const std::vector<Location>& cuts,
                                                    Workers& workers);

// The leaves of the text from the first of `matches` to the end of the last, each match
// replaced by `with` (in the store's form), each part's leaves made on a thread of its own.
tree::Entries replaced_text(const TextTree& tree,
                            const std::vector<std::vector<ByteMatch>>& matches,
                            std::string_view with, Workers& workers);

} // namespace pm::mle
