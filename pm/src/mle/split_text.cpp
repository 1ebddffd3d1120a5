// Work on a big text cut into parts: raw input cut where both sides decode as the whole does,
// matches found part by part and stitched where one crosses a cut, the leaves of the parts joined.
#include "mle/split_text.h"

#include "base/utf8.h"
#include "mle/input_decoder.h"
#include "mle/leaf_builder.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace pm::mle {
namespace {

// A line end is looked for this far from where a cut should go.
constexpr std::size_t kLineSearch = 4096;

// The first place from `target` on where the input can be cut without changing what it decodes
// to: just after a line end or, with none near, before a byte that starts a character (or is
// ASCII) and is not the LF of a CR LF. Whatever the first side ends in, a CR or an unfinished
// sequence, decodes alone as it does before such a byte.
std::size_t cut_at_or_after(std::string_view in, std::size_t target) {
    const std::size_t window = std::min(kLineSearch, in.size() - target);
    if (const void* lf = std::memchr(in.data() + target, '\n', window)) {
        return static_cast<std::size_t>(static_cast<const char*>(lf) - in.data()) + 1;
    }
    for (std::size_t i = target; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (!utf8::is_continuation(c) && !(c == '\n' && in[i - 1] == '\r')) {
            return i;
        }
    }
    return in.size();
}

// Copies ranges of internal bytes, given in increasing order, in one walk over the leaves.
class RangeCopier {
public:
    RangeCopier(const TextTree& tree, ByteCount from) : cursor_(tree, from) {}

    void copy(ByteCount from, ByteCount to, tree::LeafBuilder& out) {
        while (from < to) {
            const ByteCount start = cursor_.start().bytes;
            const std::string_view chunk = cursor_.chunk();
            const ByteCount end = start + static_cast<ByteCount>(chunk.size());
            if (from >= end) {
                if (!cursor_.next()) {
                    return;
                }
                continue;
            }
            const ByteCount upto = std::min(to, end);
            out.append(chunk.data() + (from - start), static_cast<std::size_t>(upto - from));
            from = upto;
        }
    }

private:
    ChunkCursor cursor_;
};

} // namespace

tree::Entries join_runs(std::vector<tree::Entries>&& runs) {
    if (runs.size() == 1) {
        return std::move(runs.front());
    }
    std::size_t total = 0;
    for (const tree::Entries& run : runs) {
        total += run.size();
    }
    tree::Entries out;
    out.reserve(total);
    for (tree::Entries& run : runs) {
        std::move(run.begin(), run.end(), std::back_inserter(out));
    }
    // Only a run of one leaf may hold a short one, so this finds at most one per run.
    tree::even_out_leaves(out);
    return out;
}

std::string decode_to_leaves(std::string_view bytes, Workers& workers, tree::Entries& out) {
    const std::size_t parts = workers.split().parts_for(bytes.size());
    std::vector<std::size_t> cuts{0};
    for (std::size_t k = 1; k < parts; ++k) {
        const std::size_t target = std::max(cuts.back(), bytes.size() * k / parts);
        if (target == 0 || target >= bytes.size()) {
            continue;
        }
        const std::size_t cut = cut_at_or_after(bytes, target);
        if (cut > cuts.back() && cut < bytes.size()) {
            cuts.push_back(cut);
        }
    }
    cuts.push_back(bytes.size());
    std::vector<tree::Entries> runs(cuts.size() - 1);
    std::string raw_end;
    workers.run(runs.size(), [&](std::size_t k) {
        const std::string_view part = bytes.substr(cuts[k], cuts[k + 1] - cuts[k]);
        std::optional<tree::LeafBlocks> blocks;
        if (part.size() >= workers.split().block_part_bytes) {
            blocks.emplace(part.size());
        }
        tree::LeafBuilder builder(blocks ? &*blocks : nullptr);
        std::string end = decode_input(part, builder);
        runs[k] = std::move(builder).finish();
        if (k + 1 == runs.size()) {
            raw_end = std::move(end);
        }
    });
    out = join_runs(std::move(runs));
    return raw_end;
}

std::vector<std::vector<ByteMatch>> matches_by_part(const Searcher& searcher, const TextTree& tree,
                                                    const std::vector<Location>& cuts,
                                                    Workers& workers) {
    const ByteCount end = cuts.back().byte;
    // Each part lists the matches that start in it, scanning from its start.
    std::vector<std::vector<ByteMatch>> matches(cuts.size() - 1);
    workers.run(matches.size(), [&](std::size_t k) {
        searcher.scan(tree, cuts[k].byte, cuts[k + 1].byte, end, [&](const ByteMatch& m) {
            matches[k].push_back(m);
            return true;
        });
    });
    // A match that runs into the next part makes that part's scan start too early: from the
    // match's end on, matches are found one by one, as one scan of the whole range finds them,
    // until one of them is on the part's list, from which on the two agree.
    ByteCount resume = cuts.front().byte;
    for (std::size_t k = 0; k < matches.size(); ++k) {
        std::vector<ByteMatch>& list = matches[k];
        std::vector<ByteMatch> head;
        auto kept = list.begin();
        while (resume > cuts[k].byte) {
            const std::optional<ByteMatch> next =
                searcher.first(tree, resume, cuts[k + 1].byte, end);
            if (!next) {
                kept = list.end();
                break;
            }
            kept = std::find_if(kept, list.end(),
                                [&](const ByteMatch& m) { return m.start >= next->start; });
            if (kept != list.end() && kept->start == next->start) {
                break;
            }
            head.push_back(*next);
            resume = next->end;
        }
        list.erase(list.begin(), kept);
        list.insert(list.begin(), head.begin(), head.end());
        if (!list.empty()) {
            resume = list.back().end;
        }
    }
    return matches;
}

tree::Entries replaced_text(const TextTree& tree,
                            const std::vector<std::vector<ByteMatch>>& matches,
                            std::string_view with, Workers& workers) {
    // Each part makes the text from its first match to the first match of the next part that
    // has one, the last part the text to the end of its last match.
    std::vector<ByteCount> upto(matches.size());
    std::optional<ByteCount> next_start;
    for (std::size_t k = matches.size(); k-- > 0;) {
        if (!matches[k].empty()) {
            upto[k] = next_start.value_or(matches[k].back().end);
            next_start = matches[k].front().start;
        }
    }
    std::vector<tree::Entries> runs(matches.size());
    workers.run(runs.size(), [&](std::size_t k) {
        const std::vector<ByteMatch>& list = matches[k];
        if (list.empty()) {
            return;
        }
        tree::LeafBuilder builder;
        RangeCopier gaps(tree, list.front().end);
        for (std::size_t j = 0; j < list.size(); ++j) {
            builder.append(with);
            gaps.copy(list[j].end, j + 1 < list.size() ? list[j + 1].start : upto[k], builder);
        }
        runs[k] = std::move(builder).finish();
    });
    std::erase_if(runs, [](const tree::Entries& run) { return run.empty(); });
    return join_runs(std::move(runs));
}

} // namespace pm::mle
