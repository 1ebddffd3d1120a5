// The store's work on a big text cut into parts, each done on a thread of its own.
#pragma once

#include "mle/tree_nodes.h"
#include "mle/work_split.h"

#include <string>
#include <string_view>

namespace pm::mle {

// Decodes raw input (see decode_input) into leaves, cut into parts at line ends or character
// starts, each part decoded into leaves of its own, as `split` allows; the runs are joined in
// order. Returns the raw end of the input that the next input could still change.
std::string decode_to_leaves(std::string_view bytes, const WorkSplit& split, tree::Entries& out);

// Joins runs of leaves made in order into one, each leaf at least kLeafMin long unless the whole
// is one leaf.
tree::Entries join_runs(std::vector<tree::Entries>&& runs);

} // namespace pm::mle
