// Speed of the text store on big texts, each figure against a plain baseline in the same run.
#include "bench_text.h"
#include "goal.h"

#include "mle/text_store.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace pm::mle::bench {
namespace {

// Times TextStore operations on big texts and divides each total by that of simpler work done in
// the same iterations: a cold memcpy, a memchr pass, a chain of dependent reads, the same edits in
// a small store, a string rebuild or memmem. Each benchmark hands its own time over through
// SetIterationTime, so setup and baseline stay out of the reported time, and set_ratio turns both
// sums into the counters. The costly inputs shared between benchmarks are function-local statics,
// built at first use and kept for later repetitions.
const std::string& fifty_megabytes() {
    static const std::string text = lines_of_40(kFiftyMegabytes);
    return text;
}

// Freed memory goes back to the system, so that each run of ours starts cold like the baseline.
void return_freed_memory() {
    malloc_trim(0);
}

double cold_copy(const std::string& text) {
    return seconds([&] {
        // malloc leaves the buffer unwritten, where a vector would zero it and touch its pages
        // before the copy. The buffer is freed as the lambda ends, so allocation, first touch and
        // release all count in the baseline.
        std::unique_ptr<char, decltype(&std::free)> copy(
            static_cast<char*>(std::malloc(text.size())), &std::free);
        std::memcpy(copy.get(), text.data(), text.size());
        // Without these two the compiler could drop a copy into a buffer that nobody reads.
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    });
}

void BM_Insert50MB(benchmark::State& state) {
    const std::string& text = fifty_megabytes();
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        auto store = std::make_unique<TextStore>();
        const double t = seconds([&] { store->insert(0, text); });
        benchmark::DoNotOptimize(store->length());
        // The store must be gone and its memory trimmed before cold_copy runs, or the baseline
        // could reuse pages that are already mapped. Both steps lie outside either timing.
        store.reset();
        return_freed_memory();
        base += cold_copy(text);
        ours += t;
        state.SetIterationTime(t);
    }
    set_ratio(state, ours, base);
}
BENCHMARK(BM_Insert50MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->Apply(corvane::bench::with_goal);

// Where splitting an insert over threads starts paying: a text of range(0) KiB inserted whole
// by the calling thread and split into as many parts as the default allows, on threads started
// beforehand as the edit control starts them; the ratio is split over single.
void BM_InsertSplitPays(benchmark::State& state) {
    const std::string text = lines_of_40(static_cast<std::size_t>(state.range(0)) << 10);
    const WorkSplit single{.part_bytes = text.size() + 1};
    const WorkSplit split{.part_bytes = text.size() / WorkSplit{}.max_threads};
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        auto timed_insert = [&](const WorkSplit& how) {
            auto store = std::make_unique<TextStore>(UndoLimits{}, how);
            store->start_workers();
            const double t = seconds([&] { store->insert(0, text); });
            store.reset();
            return_freed_memory();
            return t;
        };
        const double t = timed_insert(split);
        base += timed_insert(single);
        ours += t;
        state.SetIterationTime(t);
    }
    set_ratio(state, ours, base);
}
BENCHMARK(BM_InsertSplitPays)
    ->RangeMultiplier(2)
    ->Range(64, 8192)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

void BM_Insert50MBInPiecesAtTheCursor(benchmark::State& state) {
    constexpr std::size_t kPiece = 61440;
    const std::string_view text = fifty_megabytes();
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        auto store = std::make_unique<TextStore>();
        const double t = seconds([&] {
            Ipt at = 0;
            // 50 MB makes 853 full pieces and a last one of 20480 bytes, which substr cuts short
            // by itself. The text is a string_view, so cutting a piece copies nothing.
            for (std::size_t from = 0; from < text.size(); from += kPiece) {
                // The returned position is where the next piece goes, so the pieces end up in
                // their original order.
                at = store->insert(at, text.substr(from, kPiece));
            }
        });
        store.reset();
        return_freed_memory();
        base += cold_copy(fifty_megabytes());
        ours += t;
        state.SetIterationTime(t);
    }
    set_ratio(state, ours, base);
}
BENCHMARK(BM_Insert50MBInPiecesAtTheCursor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->Apply(corvane::bench::with_goal);

// LF to CR LF in one pass of memchr and memcpy: the least an export can do.
std::size_t crlf_copy(std::string_view text, char* out) {
    // Nothing here checks a bound: out needs room for the text plus one byte for each LF.
    char* o = out;
    while (!text.empty()) {
        const void* lf = std::memchr(text.data(), '\n', text.size());
        // Without a further LF the run is all that is left, and the loop ends after it. "ab\ncd"
        // copies 2 bytes, writes CR LF, then copies 2 more and returns 6.
        const std::size_t run =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
        std::memcpy(o, text.data(), run);
        o += run;
        text.remove_prefix(run);
        // What is left after the run can only begin with the LF that was found, so it is replaced
        // and skipped here.
        if (!text.empty()) {
            *o++ = '\r';
            *o++ = '\n';
            text.remove_prefix(1);
        }
    }
    return static_cast<std::size_t>(o - out);
}

void BM_Export50MB(benchmark::State& state) {
    const std::string& text = fifty_megabytes();
    TextStore store;
    store.insert(0, text);
    const ByteCount size = store.export_length(0, store.length());
    // Both sides write into this one buffer. Its construction zeroes it, so neither side pays for
    // the first touch of its pages. crlf_copy needs 53739520 bytes of it: 52428800 plus a CR for
    // each of 1310720 lines.
    std::vector<char> buffer(static_cast<std::size_t>(size));
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        const double t = seconds([&] {
            benchmark::DoNotOptimize(store.export_to(0, buffer.data(), size));
            benchmark::ClobberMemory();
        });
        base += seconds([&] {
            benchmark::DoNotOptimize(crlf_copy(text, buffer.data()));
            benchmark::ClobberMemory();
        });
        ours += t;
        state.SetIterationTime(t);
    }
    set_ratio(state, ours, base);
}
BENCHMARK(BM_Export50MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Apply(corvane::bench::with_goal);

// A ring of random links through 256 MB, far more than the caches hold: each read depends on
// the one before, so each is one miss to memory.
class DependentRing {
public:
    DependentRing() {
        std::mt19937_64 rng(11);
        // Sattolo's shuffle: one cycle through every slot.
        ring_.resize((256u << 20) / sizeof(std::uint32_t));
        std::iota(ring_.begin(), ring_.end(), 0u);
        for (std::size_t i = ring_.size() - 1; i > 0; --i) {
            std::swap(ring_[i], ring_[rng() % i]);
        }
    }

    // Seconds for n dependent reads, each from where the last one left off.
    double reads(int n) {
        const double t = seconds([&] {
            for (int i = 0; i < n; ++i) {
                at_ = ring_[at_];
            }
        });
        benchmark::DoNotOptimize(at_);
        return t;
    }

private:
    std::vector<std::uint32_t> ring_;
    std::uint32_t at_ = 0;
};

DependentRing& dependent_ring() {
    static DependentRing ring;
    return ring;
}

// A text of 10 M short lines after 100 k random edits.
struct LineFixture {
    TextStore store;

    LineFixture() {
        std::mt19937_64 rng(10);
        std::string text;
        for (int i = 0; i < 10'000'000; ++i) {
            text.append(rng() % 9, 'a' + static_cast<char>(rng() % 26));
            text += '\n';
        }
        store.insert(0, text);
        for (int i = 0; i < 100'000; ++i) {
            const Ipt at = static_cast<Ipt>(rng() % static_cast<std::uint64_t>(store.length()));
            if (i % 2 == 0) {
                store.insert(at, i % 8 == 0 ? "\n" : "q");
            } else {
                store.erase(at, 1);
            }
        }
        store.reset_undo();
    }
};

LineFixture& line_fixture() {
    static LineFixture fixture;
    return fixture;
}

template <class Query>
void line_query_bench(benchmark::State& state, Query query) {
    LineFixture& f = line_fixture();
    constexpr int kQueries = 200'000;
    std::mt19937_64 rng(7);
    std::vector<std::int64_t> args(kQueries);
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        for (auto& a : args) {
            a = static_cast<std::int64_t>(rng());
        }
        std::int64_t sink = 0;
        const double t = seconds([&] {
            for (std::int64_t a : args) {
                sink += query(f.store, a);
            }
        });
        benchmark::DoNotOptimize(sink);
        base += dependent_ring().reads(kQueries);
        ours += t;
        state.SetIterationTime(t);
    }
    set_ratio(state, ours, base);
}

void BM_IptToLineIn10MLines(benchmark::State& state) {
    line_query_bench(state, [](const TextStore& s, std::int64_t r) {
        // The number is made unsigned before the remainder is taken, since half of the raw values
        // are negative and would give negative positions: -7 % 5 is -2 when signed, but 4 as a
        // 64-bit unsigned value.
        return s.line_of(static_cast<Ipt>(static_cast<std::uint64_t>(r) %
                                          static_cast<std::uint64_t>(s.length())));
    });
}
BENCHMARK(BM_IptToLineIn10MLines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Apply(corvane::bench::with_goal);

void BM_LineToIptIn10MLines(benchmark::State& state) {
    line_query_bench(state, [](const TextStore& s, std::int64_t r) {
        // Line indexes count from 0, so the remainder by line_count() reaches the last line but
        // not past it.
        return s.line_start(static_cast<LineIndex>(static_cast<std::uint64_t>(r) %
                                                   static_cast<std::uint64_t>(s.line_count())));
    });
}
BENCHMARK(BM_LineToIptIn10MLines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Apply(corvane::bench::with_goal);

// One-character inserts in bursts, each burst at a random place and each character behind the
// one before, made as `run`.
double insert_bursts(TextStore& store, std::mt19937_64& rng, int bursts, int burst, UndoRun run) {
    // All places are drawn from the length before the first insert. The store only grows from then
    // on, so they stay within the text, though earlier bursts may shift what stands there.
    std::vector<Ipt> places(static_cast<std::size_t>(bursts));
    for (Ipt& p : places) {
        p = static_cast<Ipt>(rng() % static_cast<std::uint64_t>(store.length()));
    }
    return seconds([&] {
        for (Ipt p : places) {
            for (int k = 0; k < burst; ++k) {
                // p moves on to the position that insert returns, which keeps a burst contiguous.
                p = store.insert(p, "z", run);
            }
        }
    });
}

// What the same bursts are measured against: the same bursts in 1 kB, or in 1 kB plus one
// dependent miss to memory per character, the least a random place in 100 MB costs.
enum class Floor { SmallText, SmallTextAndMiss };

// The same bursts in 100 MB and against the floor.
void bursts_in_100mb(benchmark::State& state, int bursts, int burst, UndoRun run, Floor floor) {
    TextStore big;
    big.insert(0, lines_of_40(100u << 20));
    big.reset_undo();
    const std::string small_text = lines_of_40(1024);
    std::mt19937_64 rng(3);
    const int chars = bursts * burst;
    double ours = 0;
    double small = 0;
    double misses = 0;
    for (auto _ : state) {
        const double t = insert_bursts(big, rng, bursts, burst, run);
        TextStore small_store;
        small_store.insert(0, small_text);
        small += insert_bursts(small_store, rng, bursts, burst, run);
        if (floor == Floor::SmallTextAndMiss) {
            misses += dependent_ring().reads(chars);
        }
        ours += t;
        state.SetIterationTime(t);
    }
    set_ratio(state, ours, small + misses);
    if (floor == Floor::SmallTextAndMiss) {
        const double per_char = 1e9 / (static_cast<double>(state.iterations()) * chars);
        state.counters["miss_ns"] = misses * per_char;
        state.counters["small_insert_ns"] = small * per_char;
        state.counters["ours_ns"] = ours * per_char;
    }
}

// 1000 characters at random places, each its own undo step.
void BM_CharInsertsIn100MB(benchmark::State& state) {
    bursts_in_100mb(state, 1000, 1, UndoRun::Separate, Floor::SmallText);
}
BENCHMARK(BM_CharInsertsIn100MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Apply(corvane::bench::with_goal);

// The same against its real floor; goal <= 1.5.
void BM_CharInsertsIn100MBOverFloor(benchmark::State& state) {
    bursts_in_100mb(state, 1000, 1, UndoRun::Separate, Floor::SmallTextAndMiss);
}
BENCHMARK(BM_CharInsertsIn100MBOverFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Apply(corvane::bench::with_goal);

// Typing: 1000 characters in bursts of 100, one undo step each.
void BM_TypingNearTheCursorIn100MB(benchmark::State& state) {
    bursts_in_100mb(state, 10, 100, UndoRun::Typing, Floor::SmallText);
}
BENCHMARK(BM_TypingNearTheCursorIn100MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Apply(corvane::bench::with_goal);

// 50 MB in which "alpha" occurs a million times, once every 50 bytes or so.
const std::string& alpha_text() {
    static const std::string text = [] {
        std::string base = lines_of_40(kFiftyMegabytes);
        // The count limit ends the loop, as 50 MB has room for 1008246 steps of 52. Since 52 is no
        // multiple of 40, the word moves along the lines, and one in ten overwrites an LF and
        // joins two lines: at 156 it covers bytes 156 to 160, and the LF was at 159.
        for (std::size_t i = 0; i + 5 <= base.size() && i / 52 < 1'000'000; i += 52) {
            base.replace(i, 5, "alpha");
        }
        return base;
    }();
    return text;
}

std::string rebuild(const std::string& text, std::string_view pattern, std::string_view with) {
    std::string out;
    // The spare eighth is for replacements longer than the pattern; "alpha" to "omega" keeps the
    // length, so the string does not have to grow while it is timed.
    out.reserve(text.size() + text.size() / 8);
    std::size_t from = 0;
    // The search resumes behind each match, so matches do not overlap. The pattern must not be
    // empty, or `from` would never advance.
    for (std::size_t hit; (hit = text.find(pattern, from)) != std::string::npos;
         from = hit + pattern.size()) {
        out.append(text, from, hit - from);
        out.append(with);
    }
    out.append(text, from);
    return out;
}

void change_all_bench(benchmark::State& state, CaseMode mode) {
    const std::string& text = alpha_text();
    double ours = 0;
    double base = 0;
    std::int64_t count = 0;
    for (auto _ : state) {
        TextStore store;
        store.insert(0, text);
        const double t =
            seconds([&] { count = store.change_all("alpha", "omega", 0, store.length(), mode); });
        base += seconds([&] { benchmark::DoNotOptimize(rebuild(text, "alpha", "omega")); });
        ours += t;
        state.SetIterationTime(t);
    }
    state.counters["changed"] = static_cast<double>(count);
    set_ratio(state, ours, base);
}
void BM_ChangeAllMillionIn50MB(benchmark::State& state) {
    change_all_bench(state, CaseMode::Sensitive);
}
BENCHMARK(BM_ChangeAllMillionIn50MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Apply(corvane::bench::with_goal);

// Case-blind, as Replace All is unless asked otherwise; the baseline is the same exact rebuild.
void BM_ChangeAllMillionIn50MBBlind(benchmark::State& state) {
    change_all_bench(state, CaseMode::Blind);
}
BENCHMARK(BM_ChangeAllMillionIn50MBBlind)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Apply(corvane::bench::with_goal);

void search_bench(benchmark::State& state, CaseMode mode) {
    const std::string& text = fifty_megabytes();
    TextStore store;
    store.insert(0, text);
    // Both searches are meant to fail, so that they have to go through the whole text instead of
    // stopping at an early match.
    constexpr std::string_view kAbsent = "zqxjvbnmwy";
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        const double t = seconds(
            [&] { benchmark::DoNotOptimize(store.search(kAbsent, 0, store.length(), mode)); });
        // memmem compares exact bytes in both modes, so the ratio for CaseMode::Blind also
        // contains what ignoring case costs.
        base += seconds([&] {
            benchmark::DoNotOptimize(
                memmem(text.data(), text.size(), kAbsent.data(), kAbsent.size()));
        });
        ours += t;
        state.SetIterationTime(t);
    }
    set_ratio(state, ours, base);
}

void BM_Search50MBSensitive(benchmark::State& state) {
    search_bench(state, CaseMode::Sensitive);
}
BENCHMARK(BM_Search50MBSensitive)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Apply(corvane::bench::with_goal);

void BM_Search50MBBlind(benchmark::State& state) {
    search_bench(state, CaseMode::Blind);
}
BENCHMARK(BM_Search50MBBlind)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Apply(corvane::bench::with_goal);

} // namespace
} // namespace pm::mle::bench
