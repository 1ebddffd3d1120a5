// Leaf building and the leaf and branch grouping shared by the tree's edits.
#include "mle/leaf_builder.h"

#include <algorithm>
#include <cassert>

namespace pm::mle::tree {
namespace {

// Two neighbouring leaves that together fit in one become one; otherwise they share the text
// evenly, both then being longer than kLeafMin.
void merge_or_share(Entries& run, std::size_t a) {
    std::string joined = as_leaf(run[a].node).text + as_leaf(run[a + 1].node).text;
    if (static_cast<ByteCount>(joined.size()) <= kLeafMax) {
        run[a] = make_leaf(std::move(joined));
        run.erase(run.begin() + static_cast<std::ptrdiff_t>(a) + 1);
        return;
    }
    const std::size_t cut = utf8::boundary_at_or_before(joined, joined.size() / 2);
    run[a + 1] = make_leaf(joined.substr(cut));
    joined.resize(cut);
    run[a] = make_leaf(std::move(joined));
}

} // namespace

Entry make_leaf(std::string text) {
    auto leaf = std::make_shared<Leaf>();
    const Totals totals = scan::count(text);
    leaf->text = std::move(text);
    return {std::move(leaf), totals};
}

void even_out_leaves(Entries& run) {
    for (std::size_t i = 0; run.size() > 1 && i < run.size();) {
        if (run[i].totals.bytes >= kLeafMin) {
            ++i;
            continue;
        }
        const std::size_t a = i + 1 < run.size() ? i : i - 1;
        merge_or_share(run, a);
        i = a;
    }
}

Entries group_into_branches(Entries&& items) {
    const std::size_t m = items.size();
    const std::size_t groups = (m + kFanout - 1) / kFanout;
    Entries out;
    out.reserve(groups);
    std::size_t next = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t take = m / groups + (g < m % groups ? 1 : 0);
        auto branch = std::make_shared<Branch>();
        for (std::size_t k = 0; k < take; ++k, ++next) {
            branch->set(branch->n++, std::move(items[next].node), items[next].totals);
        }
        const Totals totals = branch->sum();
        out.push_back({std::move(branch), totals});
    }
    assert(next == m);
    return out;
}

std::string leaf_string(std::string_view text) {
    std::string s;
    s.reserve(static_cast<std::size_t>(
        std::max<ByteCount>(kLeafMax, static_cast<ByteCount>(text.size()))));
    s.append(text);
    return s;
}

LeafBuilder::LeafBuilder() {
    current_.reserve(kLeafMax);
}

void LeafBuilder::append(const char* p, std::size_t n) {
    while (n > 0) {
        const std::size_t room = static_cast<std::size_t>(kLeafFill) - current_.size();
        if (n <= room) {
            current_.append(p, n);
            return;
        }
        const std::size_t take = utf8::boundary_at_or_before(std::string_view(p, n), room);
        current_.append(p, take);
        p += take;
        n -= take;
        flush();
    }
}

void LeafBuilder::flush() {
    leaves_.push_back(make_leaf(std::move(current_)));
    current_ = std::string();
    current_.reserve(kLeafMax);
}

Entries LeafBuilder::finish() && {
    if (!current_.empty()) {
        leaves_.push_back(make_leaf(std::move(current_)));
    }
    even_out_leaves(leaves_);
    return std::move(leaves_);
}

} // namespace pm::mle::tree
