// The nodes of the text tree: leaves that hold text, branches that hold their children's counts.
//
// Nodes are shared between versions of the tree (undo keeps old versions), so a node is changed
// in place only while one version holds it.
#pragma once

#include "mle/utf8_scan.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace pm::mle::tree {

using scan::Totals;

// A chunk holds whole code points. 2 KiB keeps short both the leaf scan that ends every
// O(log n) query and the bytes an edit moves (measured against 4 KiB: a third faster line
// queries and random inserts in 100 MB), while the per-chunk overhead stays near 5 % of the text.
inline constexpr ByteCount kLeafMax = 2048;
inline constexpr ByteCount kLeafMin = kLeafMax / 4;
// Leaves made from a run of new text are filled this far and get room for kLeafMax, so that the
// first edits in them neither move them nor split them.
inline constexpr ByteCount kLeafFill = kLeafMax - kLeafMax / 8;
inline constexpr int kFanout = 32;
inline constexpr int kBranchMin = kFanout / 4;
// With at least kBranchMin children per branch, 24 levels hold more leaves than memory can.
inline constexpr int kMaxHeight = 24;

// Leaves and branches share this base only so that one pointer type can hold either; which one
// a pointer holds follows from its height in the tree (leaves are at height 0).
struct Node {};
using NodePtr = std::shared_ptr<Node>;

// The text lives in the node itself, with room for kLeafMax bytes: reaching it from the parent
// is one pointer and, in a big text, one cache miss, not two. It holds whole code points.
class Leaf : public Node {
public:
    Leaf() : size_(0) {} // the bytes past the text are never read, so they are left as they come
    // The size is written after the text, so that a new block is filled in address order: a big
    // insert, whose blocks are fresh memory, is measurably faster so.
    explicit Leaf(std::string_view text) { assign(text); }
    // Copies the text only, not the room after it.
    Leaf(const Leaf& other) { assign(other.text()); }
    Leaf& operator=(const Leaf&) = delete;

    std::string_view text() const { return {bytes_.data(), size_}; }
    std::size_t size() const { return size_; }
    // Asks the cache for the lines of bytes [from, to) and of the size, ahead of an edit there.
    void prefetch(std::size_t from, std::size_t to) const;

    // The text they leave must fit in kLeafMax bytes and hold whole code points.
    void assign(std::string_view text);
    void append(std::string_view text);
    void insert(std::size_t at, std::string_view text);
    void erase(std::size_t at, std::size_t n);

private:
    // The text first, where the block's alignment makes wide loads of it aligned.
    std::array<char, kLeafMax> bytes_;
    std::uint32_t size_; // set by every constructor
};

// Children with their totals side by side in arrays: a query scans one array of counts.
struct Branch : Node {
    int n = 0;
    std::array<ByteCount, kFanout> bytes{};
    std::array<Ipt, kFanout> cps{};
    std::array<LineIndex, kFanout> lfs{};
    std::array<NodePtr, kFanout> kids;

    Totals totals(int i) const { return {bytes[i], cps[i], lfs[i]}; }
    void set(int i, NodePtr kid, const Totals& t) {
        kids[i] = std::move(kid);
        set_totals(i, t);
    }
    void set_totals(int i, const Totals& t) {
        bytes[i] = t.bytes;
        cps[i] = t.cps;
        lfs[i] = t.lfs;
    }
    Totals sum() const {
        Totals t;
        for (int i = 0; i < n; ++i) {
            t += totals(i);
        }
        return t;
    }
};

inline const Leaf& as_leaf(const NodePtr& p) {
    return static_cast<const Leaf&>(*p);
}
inline const Branch& as_branch(const NodePtr& p) {
    return static_cast<const Branch&>(*p);
}

// A subtree with its totals, as a parent would hold it.
struct Entry {
    NodePtr node;
    Totals totals;
};
using Entries = std::vector<Entry>;

inline Totals sum_of(const Entries& entries) {
    Totals t;
    for (const Entry& e : entries) {
        t += e.totals;
    }
    return t;
}

Entry make_leaf(std::string_view text);

// Makes every leaf of a run of leaves at least kLeafMin long (unless the run is one leaf), by
// merging a short leaf into a neighbour or sharing the two evenly.
void even_out_leaves(Entries& run);

// Groups entries of one height into as few branches one level up as fit, evenly filled.
Entries group_into_branches(Entries&& items);

} // namespace pm::mle::tree
