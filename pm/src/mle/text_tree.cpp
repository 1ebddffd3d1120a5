// Edits of the text tree: insert and erase with copy-on-write of shared nodes.
#include "mle/text_tree.h"

#include "mle/leaf_builder.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace pm::mle {

using namespace tree;

namespace {

// What lies before code point `ipt` of a leaf's text.
Totals leaf_point(std::string_view text, Ipt ipt) {
    return scan::advance_while(text, [ipt](const Totals& t) { return t.cps <= ipt; });
}

std::size_t leaf_offset(std::string_view text, Ipt ipt) {
    return static_cast<std::size_t>(leaf_point(text, ipt).bytes);
}

// The shortest end of `text` that holds `cps` code points, no more than the text holds: whole
// 64-byte blocks while they leave it short of them, then single bytes.
Totals end_holding(std::string_view text, Ipt cps) {
    const char* end = text.data() + text.size();
    const auto n = static_cast<ByteCount>(text.size());
    Totals t;
    while (t.bytes + 64 <= n) {
        const Totals next = t + scan::totals_of(64, utf8::count_block64(end - t.bytes - 64));
        if (next.cps >= cps) {
            break;
        }
        t = next;
    }
    while (t.cps < cps) {
        ++t.bytes;
        const auto byte = static_cast<unsigned char>(end[-t.bytes]);
        t.cps += utf8::is_continuation(byte) ? 0 : 1;
        t.lfs += byte == '\n' ? 1 : 0;
    }
    return t;
}

// What lies before code point `ipt` of a leaf whose text counts `whole`, found from the end:
// an insert moves the bytes after the place anyway, so only those are read. In an ASCII leaf
// (as many bytes as code points) the place is known and only the line ends after it are counted.
Totals insert_point(std::string_view text, const Totals& whole, Ipt ipt) {
    if (whole.bytes == whole.cps) {
        return whole - scan::count(text.substr(static_cast<std::size_t>(ipt)));
    }
    return whole - end_holding(text, whole.cps - ipt);
}

// The child of `branch` that holds `at`, with `at` made relative to it and what lies before it
// added to `before`. An `at` on the border of two children goes to the left one, so that
// appending at the end finds the last leaf.
int child_for(const Branch& branch, Ipt& at, Totals& before) {
    int i = 0;
    while (i + 1 < branch.n && at > branch.cps[i]) {
        at -= branch.cps[i];
        before += branch.totals(i);
        ++i;
    }
    return i;
}

// The prefetches below ask the cache for a node's lines as soon as the descent knows the node,
// before they are read: in a big text the lower branches and the leaves are not in the cache,
// and lines asked for together arrive together instead of one miss after another.

// All of a branch (its reference count first): its counts up to the child the descent takes,
// and that child's pointer.
void prefetch_branch(const Branch& branch) {
    const auto* bytes = reinterpret_cast<const char*>(&branch);
    for (std::size_t at = 0; at < sizeof(Branch); at += 64) {
        __builtin_prefetch(bytes + at, 1);
    }
}

// What an insert at code point `ipt` of a leaf of `bytes` bytes reads and moves: the text from
// the place (whose byte is not before `ipt`) to the end.
void prefetch_for_insert(const Leaf& leaf, Ipt ipt, ByteCount bytes) {
    __builtin_prefetch(&leaf.refs, 1); // which the edit reads first
    leaf.prefetch(static_cast<std::size_t>(ipt), static_cast<std::size_t>(bytes));
}

void remove_kid(Branch& branch, int i) {
    for (int k = i; k + 1 < branch.n; ++k) {
        branch.set(k, std::move(branch.kids[k + 1]), branch.totals(k + 1));
    }
    --branch.n;
    branch.kids[branch.n].reset();
}

bool underfull(const Branch& branch, int i, int kid_height) {
    if (kid_height == 0) {
        return branch.bytes[i] < kLeafMin;
    }
    return as_branch(branch.kids[i]).n < kBranchMin;
}

} // namespace

TextTree::TextTree() : root_(make_node<Leaf>()) {}

Leaf& TextTree::mutable_leaf(NodePtr& p) {
    if (p.use_count() != 1) {
        released_bytes_ += sizeof(Leaf);
        p = make_node<Leaf>(as_leaf(p));
    }
    return static_cast<Leaf&>(*p);
}

Branch& TextTree::mutable_branch(NodePtr& p) {
    if (p.use_count() != 1) {
        released_bytes_ += sizeof(Branch);
        p = make_node<Branch>(as_branch(p));
    }
    return static_cast<Branch&>(*p);
}

void TextTree::note_dropped(const NodePtr& p, ByteCount bytes) {
    if (p.use_count() != 1) {
        released_bytes_ += static_cast<std::size_t>(bytes);
    }
}

std::size_t TextTree::take_released_bytes() {
    return std::exchange(released_bytes_, 0);
}

template <class LeafEdit>
void TextTree::edit_at(NodePtr& node, Totals& totals, int height, Ipt at, LeafEdit& edit,
                       Entries& spill, Totals& before) {
    if (height == 0) {
        edit(node, totals, at, spill, before);
        return;
    }
    Branch& branch = mutable_branch(node);
    const int i = child_for(branch, at, before);
    finger_.path[static_cast<std::size_t>(height_ - height)] = static_cast<std::uint8_t>(i);
    Totals kid = branch.totals(i);
    if (height == 1) {
        prefetch_for_insert(as_leaf(branch.kids[i]), at, kid.bytes);
    } else {
        prefetch_branch(as_branch(branch.kids[i]));
    }
    Entries kid_spill;
    edit_at(branch.kids[i], kid, height - 1, at, edit, kid_spill, before);
    if (kid_spill.empty()) {
        totals += kid - branch.totals(i);
        branch.set_totals(i, kid);
        return;
    }
    replace_kid(branch, i, std::move(kid_spill), totals, spill);
}

void TextTree::replace_kid(Branch& branch, int i, Entries&& with, Totals& totals, Entries& spill) {
    const int n = branch.n - 1 + static_cast<int>(with.size());
    if (n <= kFanout) {
        const int shift = static_cast<int>(with.size()) - 1;
        for (int k = branch.n - 1; k > i; --k) {
            branch.set(k + shift, std::move(branch.kids[k]), branch.totals(k));
        }
        for (std::size_t k = 0; k < with.size(); ++k) {
            branch.set(i + static_cast<int>(k), std::move(with[k].node), with[k].totals);
        }
        branch.n = n;
        totals = branch.sum();
        return;
    }
    // The other children join `with` where it is: a big run is moved only within its own
    // block, and not copied when it has the room (see kInsertRoom).
    with.reserve(static_cast<std::size_t>(n));
    with.insert(with.begin(), static_cast<std::size_t>(i), Entry{});
    for (int k = 0; k < branch.n; ++k) {
        if (k < i) {
            with[static_cast<std::size_t>(k)] = {std::move(branch.kids[k]), branch.totals(k)};
        } else if (k > i) {
            with.push_back({std::move(branch.kids[k]), branch.totals(k)});
        }
    }
    spill = group_into_branches(std::move(with));
}

template <class LeafEdit>
Location TextTree::edit_root(Ipt at, LeafEdit& edit) {
    Entries spill;
    Totals before;
    edit_at(root_, totals_, height_, at, edit, spill, before);
    const Location where{before.cps, before.bytes, before.lfs};
    if (spill.empty()) {
        return where;
    }
    while (spill.size() > 1) {
        spill = group_into_branches(std::move(spill));
        ++height_;
    }
    root_ = std::move(spill.front().node);
    totals_ = spill.front().totals;
    assert(height_ < kMaxHeight);
    return where;
}

std::optional<Location> TextTree::insert_at_finger(Ipt at, std::string_view text,
                                                   const Totals& added) {
    if (finger_.depth != height_) {
        return std::nullopt;
    }
    std::array<Branch*, kMaxHeight> way{};
    NodePtr* node = &root_;
    Totals leaf_totals = totals_;
    for (int level = 0; level < finger_.depth; ++level) {
        if (node->use_count() != 1) {
            return std::nullopt;
        }
        Branch& branch = static_cast<Branch&>(**node);
        const int i = finger_.path[static_cast<std::size_t>(level)];
        assert(i < branch.n);
        way[static_cast<std::size_t>(level)] = &branch;
        leaf_totals = branch.totals(i);
        node = &branch.kids[static_cast<std::size_t>(i)];
    }
    // A place on the border of two leaves belongs to the one before (see child_for).
    const Ipt offset = at - finger_.start.cps;
    if (node->use_count() != 1 || offset < 0 || offset > leaf_totals.cps ||
        (offset == 0 && at != 0)) {
        return std::nullopt;
    }
    Leaf& leaf = static_cast<Leaf&>(**node);
    if (static_cast<ByteCount>(leaf.size() + text.size()) > kLeafMax) {
        return std::nullopt;
    }
    const Totals in_leaf = insert_point(leaf.text(), leaf_totals, offset);
    leaf.insert(static_cast<std::size_t>(in_leaf.bytes), text);
    for (int level = 0; level < finger_.depth; ++level) {
        const int i = finger_.path[static_cast<std::size_t>(level)];
        Branch& branch = *way[static_cast<std::size_t>(level)];
        branch.set_totals(i, branch.totals(i) + added);
    }
    totals_ += added;
    const Totals before = finger_.start + in_leaf;
    return Location{before.cps, before.bytes, before.lfs};
}

Location TextTree::insert(Ipt at, std::string_view text) {
    at = std::clamp<Ipt>(at, 0, totals_.cps);
    if (text.empty()) {
        return at_ipt(at);
    }
    const Totals added = scan::count(text);
    if (const std::optional<Location> near = insert_at_finger(at, text, added)) {
        return *near;
    }
    finger_.clear();
    std::optional<Totals> in_place_leaf_start;
    auto edit = [&](NodePtr& node, Totals& totals, Ipt offset, Entries& spill, Totals& before) {
        const std::string_view old = as_leaf(node).text();
        const Totals in_leaf = insert_point(old, totals, offset);
        const Totals leaf_start = before;
        before += in_leaf;
        const auto off = static_cast<std::size_t>(in_leaf.bytes);
        if (static_cast<ByteCount>(old.size() + text.size()) <= kLeafMax) {
            mutable_leaf(node).insert(off, text);
            totals += added;
            in_place_leaf_start = leaf_start;
            return;
        }
        if (text.size() <= static_cast<std::size_t>(kLeafMax)) {
            // Two leaves of about half each; the left one is this leaf, changed.
            std::string joined;
            joined.reserve(old.size() + text.size());
            joined.append(old.substr(0, off)).append(text).append(old.substr(off));
            const std::size_t cut = utf8::boundary_at_or_before(joined, joined.size() / 2);
            Entry right = make_leaf(std::string_view(joined).substr(cut));
            mutable_leaf(node).assign(std::string_view(joined).substr(0, cut));
            spill.push_back({node, scan::count(as_leaf(node).text())});
            spill.push_back(std::move(right));
            return;
        }
        LeafBuilder builder;
        builder.append(old.substr(0, off));
        builder.append(text);
        builder.append(old.substr(off));
        note_dropped(node, totals.bytes);
        spill = std::move(builder).finish();
    };
    const Location where = edit_root(at, edit);
    // A leaf changed in place leaves every node on the way where it was.
    if (in_place_leaf_start) {
        finger_.depth = height_;
        finger_.start = *in_place_leaf_start;
    }
    return where;
}

Location TextTree::insert(Ipt at, Entries&& run) {
    finger_.clear();
    at = std::clamp<Ipt>(at, 0, totals_.cps);
    if (run.empty()) {
        return at_ipt(at);
    }
    auto edit = [&](NodePtr& node, Totals& totals, Ipt offset, Entries& spill, Totals& before) {
        const std::string_view old = as_leaf(node).text();
        const Totals in_leaf = insert_point(old, totals, offset);
        before += in_leaf;
        const auto off = static_cast<std::size_t>(in_leaf.bytes);
        // The run becomes the spill with the two pieces of this leaf at its ends.
        if (off < old.size()) {
            run.push_back(make_leaf(old.substr(off)));
        }
        if (off > 0) {
            run.insert(run.begin(), make_leaf(old.substr(0, off)));
        }
        even_out_leaves(run);
        note_dropped(node, totals.bytes);
        spill = std::move(run);
    };
    return edit_root(at, edit);
}

void TextTree::erase(Ipt from, Ipt to) {
    finger_.clear();
    from = std::clamp<Ipt>(from, 0, totals_.cps);
    to = std::clamp<Ipt>(to, from, totals_.cps);
    if (from == to) {
        return;
    }
    erase_in(root_, totals_, height_, from, to);
    collapse_root();
}

void TextTree::erase_in(NodePtr& node, Totals& totals, int height, Ipt from, Ipt to) {
    if (height == 0) {
        Leaf& leaf = mutable_leaf(node);
        const std::size_t a = leaf_offset(leaf.text(), from);
        const std::size_t b = leaf_offset(leaf.text(), to);
        totals -= scan::count(leaf.text().substr(a, b - a));
        leaf.erase(a, b - a);
        return;
    }
    Branch& branch = mutable_branch(node);
    Ipt start = 0;
    int kept = 0;
    const int n = branch.n;
    for (int i = 0; i < n; ++i) {
        const Ipt len = branch.cps[i];
        const Ipt lo = std::max(from, start);
        const Ipt hi = std::min(to, start + len);
        Totals kid = branch.totals(i);
        if (lo < hi && lo == start && hi == start + len) {
            note_dropped(branch.kids[i], kid.bytes);
            branch.kids[i].reset();
            start += len;
            continue;
        }
        if (lo < hi) {
            erase_in(branch.kids[i], kid, height - 1, lo - start, hi - start);
        }
        start += len;
        if (kept != i) {
            branch.set(kept, std::move(branch.kids[i]), kid);
        } else {
            branch.set_totals(kept, kid);
        }
        ++kept;
    }
    branch.n = kept;
    fix_underfull(branch, height - 1);
    totals = branch.sum();
}

void TextTree::fix_underfull(Branch& branch, int kid_height) {
    for (;;) {
        if (branch.n < 2) {
            return;
        }
        int i = 0;
        while (i < branch.n && !underfull(branch, i, kid_height)) {
            ++i;
        }
        if (i == branch.n) {
            return;
        }
        merge_or_share(branch, i + 1 < branch.n ? i : i - 1, kid_height);
    }
}

// Children a and a + 1 become one when they fit in one, else they share evenly.
void TextTree::merge_or_share(Branch& branch, int a, int kid_height) {
    if (kid_height == 0) {
        note_dropped(branch.kids[a], branch.bytes[a]);
        note_dropped(branch.kids[a + 1], branch.bytes[a + 1]);
        // even_out_leaves builds new leaves and never changes these, which other versions may hold.
        Entries pair{{branch.kids[a], branch.totals(a)},
                     {branch.kids[a + 1], branch.totals(a + 1)}};
        even_out_leaves(pair);
        branch.set(a, std::move(pair[0].node), pair[0].totals);
        if (pair.size() == 1) {
            remove_kid(branch, a + 1);
        } else {
            branch.set(a + 1, std::move(pair[1].node), pair[1].totals);
        }
        return;
    }
    Branch& left = mutable_branch(branch.kids[a]);
    const Branch& right = as_branch(branch.kids[a + 1]);
    const int total = left.n + right.n;
    const int keep_left = total <= kFanout ? total : total / 2;
    // Copy (not move) from `right`: another version may still hold it.
    std::array<Entry, 2 * kFanout> all;
    for (int k = 0; k < left.n; ++k) {
        all[k] = {std::move(left.kids[k]), left.totals(k)};
    }
    for (int k = 0; k < right.n; ++k) {
        all[left.n + k] = {right.kids[k], right.totals(k)};
    }
    left.n = 0;
    for (int k = 0; k < keep_left; ++k) {
        left.set(left.n++, std::move(all[k].node), all[k].totals);
    }
    for (int k = keep_left; k < kFanout; ++k) {
        left.kids[k].reset();
    }
    // The two halves' children meet at the seam, where both may be short.
    fix_underfull(left, kid_height - 1);
    branch.set_totals(a, left.sum());
    if (keep_left == total) {
        note_dropped(branch.kids[a + 1], sizeof(Branch));
        remove_kid(branch, a + 1);
        return;
    }
    Branch& new_right = mutable_branch(branch.kids[a + 1]);
    new_right.n = 0;
    for (int k = keep_left; k < total; ++k) {
        new_right.set(new_right.n++, std::move(all[k].node), all[k].totals);
    }
    for (int k = new_right.n; k < kFanout; ++k) {
        new_right.kids[k].reset();
    }
    fix_underfull(new_right, kid_height - 1);
    branch.set_totals(a + 1, new_right.sum());
}

void TextTree::collapse_root() {
    while (height_ > 0) {
        const Branch& root = as_branch(root_);
        if (root.n > 1) {
            return;
        }
        if (root.n == 0) {
            root_ = make_node<Leaf>();
            height_ = 0;
            totals_ = {};
            return;
        }
        NodePtr only = root.kids[0];
        root_ = std::move(only);
        --height_;
    }
}

} // namespace pm::mle
