// The nodes of the text tree: leaves that hold text, branches that hold their children's counts.
//
// Nodes are shared between versions of the tree (undo keeps old versions), so a node is changed
// in place only while one version holds it.
#pragma once

#include "mle/utf8_scan.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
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

// Leaves and branches share this base so that one pointer type can hold either; which one a
// pointer holds follows from its height in the tree (leaves are at height 0), and the node
// keeps it too for the last pointer, which deletes it. The count of pointers to the node comes
// first: an edit reads it (to copy a node that another version shares) before it reads the
// node, and finds it on the node's first cache line. The count is atomic because the store's
// worker threads make and drop nodes too.
struct Node {
    enum class Kind : std::uint8_t { Leaf, Branch };
    explicit Node(Kind k, bool placed_in_block = false) : kind(k), in_block(placed_in_block) {}
    // A copy is a new node, which nothing points at yet, made by new.
    Node(const Node& other) : kind(other.kind), in_block(false) {}
    Node& operator=(const Node&) = delete;

    mutable std::atomic<std::uint32_t> refs{0};
    const Kind kind;
    // Made in a leaf block (leaf_blocks.h) rather than by new.
    const bool in_block;
};

// Deletes a node that no pointer holds any more, as the leaf or branch it is.
void destroy_node(const Node* node) noexcept;

// A counted pointer to a node, as std::shared_ptr but with the count in the node itself.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    // Takes a node made by make_node.
    explicit RefPtr(T* node) : p_(node) { retain(); }
    RefPtr(const RefPtr& other) : p_(other.p_) { retain(); }
    RefPtr(RefPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> RefPtr(RefPtr<U>&& other)
    noexcept : p_(other.release()) {}
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~RefPtr() { reset(); }

    void reset() noexcept {
        if (p_ && p_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            destroy_node(p_);
        p_ = nullptr;
    }
    // Gives up the node without releasing it.
    T* release() noexcept { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T& operator*() const { return *p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    long use_count() const { return p_ ? p_->refs.load(std::memory_order_acquire) : 0; }

private:
    void retain() {
        if (p_)
            p_->refs.fetch_add(1, std::memory_order_relaxed);
    }

    T* p_ = nullptr;
};

using NodePtr = RefPtr<Node>;

template <class T, class... Args>
RefPtr<T> make_node(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// The text lives in the node itself, with room for kLeafMax bytes: reaching it from the parent
// is one pointer and, in a big text, one cache miss, not two. It holds whole code points.
class Leaf : public Node {
public:
    // The bytes past the text are never read, so they are left as they come.
    Leaf() : Node(Kind::Leaf), size_(0) {}
    // The size is written after the text, so that a new block is filled in address order: a big
    // insert, whose blocks are fresh memory, is measurably faster so.
    explicit Leaf(std::string_view text) : Node(Kind::Leaf) { assign(text); }
    // One placed in a leaf block.
    struct InBlock {};
    Leaf(std::string_view text, InBlock) : Node(Kind::Leaf, true) { assign(text); }
    // Copies the text only, not the room after it.
    Leaf(const Leaf& other) : Node(other) { assign(other.text()); }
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
    // The text right after the node's count and kind, 8 bytes into the block: padding it to 16
    // bytes made a 50 MB text 0.7 % bigger and no measured query or edit faster.
    std::array<char, kLeafMax> bytes_;
    std::uint32_t size_; // set by every constructor
};

// Children with their totals side by side in arrays: a query scans one array of counts.
struct Branch : Node {
    Branch() : Node(Kind::Branch) {}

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

// Ends a leaf that lives in a leaf block (leaf_blocks.cpp).
void destroy_block_leaf(const Leaf* leaf) noexcept;

inline void destroy_node(const Node* node) noexcept {
    if (node->kind == Node::Kind::Branch)
        delete static_cast<const Branch*>(node);
    else if (node->in_block)
        destroy_block_leaf(static_cast<const Leaf*>(node));
    else
        delete static_cast<const Leaf*>(node);
}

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
