// Cutting raw input where both sides decode as the whole does, and joining the leaves made of
// the parts.
#include "mle/split_text.h"

#include "base/utf8.h"
#include "mle/input_decoder.h"
#include "mle/leaf_builder.h"

#include <cstring>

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

std::string decode_to_leaves(std::string_view bytes, const WorkSplit& split, tree::Entries& out) {
    const std::size_t parts = split.parts_for(bytes.size());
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
    run_parts(runs.size(), [&](std::size_t k) {
        tree::LeafBuilder builder;
        std::string end = decode_input(bytes.substr(cuts[k], cuts[k + 1] - cuts[k]), builder);
        runs[k] = std::move(builder).finish();
        if (k + 1 == runs.size()) {
            raw_end = std::move(end);
        }
    });
    out = join_runs(std::move(runs));
    return raw_end;
}

} // namespace pm::mle
