// Cuts a stream of valid text into full leaves, for inserts too big for one leaf.
#pragma once

#include "mle/tree_nodes.h"

#include <string_view>

namespace pm::mle::tree {

class LeafBuilder {
public:
    LeafBuilder();
    // `p` holds whole code points, in the store's form.
    void append(const char* p, std::size_t n);
    void append(std::string_view s) { append(s.data(), s.size()); }
    // The leaves, evened out so that only a run of one leaf may be short.
    Entries finish() &&;

private:
    void flush();

    std::shared_ptr<Leaf> current_; // filled up to kLeafFill, then moved to leaves_
    Entries leaves_;
};

} // namespace pm::mle::tree
