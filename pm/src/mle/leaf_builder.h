// Cuts a stream of valid text into full leaves, for inserts too big for one leaf.
#pragma once

#include "mle/leaf_blocks.h"
#include "mle/tree_nodes.h"

#include <string_view>

namespace pm::mle::tree {

class LeafBuilder {
public:
    // New leaves go into `blocks` when given, else they are made by new.
    explicit LeafBuilder(LeafBlocks* blocks = nullptr) : blocks_(blocks) {}
    // `p` holds whole code points, in the store's form.
    void append(const char* p, std::size_t n);
    void append(std::string_view s) { append(s.data(), s.size()); }
    // The leaves, evened out so that only a run of one leaf may be short.
    Entries finish() &&;

private:
    // Puts `text` into the leaf being filled, or makes that leaf of it (see Leaf's constructor).
    void add(std::string_view text);
    void flush();

    // The leaf being filled, up to kLeafFill; none until text comes, and none again once flush
    // has moved it to leaves_.
    RefPtr<Leaf> current_;
    Entries leaves_;
    LeafBlocks* blocks_;
};

} // namespace pm::mle::tree
