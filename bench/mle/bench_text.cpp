// Benchmark texts and the ratio report.
#include "bench_text.h"

#include <cstdint>

namespace pm::mle::bench {

std::string lines_of_40(std::size_t bytes) {
    // A 64-bit linear congruential generator (Knuth's MMIX constants): fast enough that making
    // 100 MB of text takes a fraction of the benchmark, and the top bits are random enough.
    std::uint64_t state = 40;
    std::string text;
    text.reserve(bytes);
    while (text.size() + 40 <= bytes) {
        for (int i = 0; i < 39; ++i) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            const unsigned r = static_cast<unsigned>(state >> 59);
            text += r < 26 ? static_cast<char>('a' + r) : ' ';
        }
        text += '\n';
    }
    text.append(bytes - text.size(), 'x');
    return text;
}

void set_ratio(benchmark::State& state, double ours_total, double baseline_total) {
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours_total * 1e3 / n;
    state.counters["baseline_ms"] = baseline_total * 1e3 / n;
    state.counters["ratio"] = ours_total / baseline_total;
}

} // namespace pm::mle::bench
