// Texts, xclip runs and the timed agent for the clipboard benchmarks.
#include "bench_support.h"

#include "bare_reader.h"
#include "goal.h"

#include <cstdint>
#include <thread>

namespace corvane::bench {

// Builds the texts, runs xclip and does the timing that the clipboard benchmarks share. A
// benchmark registered here gets its byte count as its argument, builds a text of that size and
// measures rounds in which xclip_write changes the clipboard and a reader picks the change up.
// Failures travel upward as false or nullopt, and the code that holds the benchmark state turns
// them into a skip with a message.
std::string bench_text(std::size_t bytes) {
    static constexpr std::string_view kLine =
        "Clipboard benchmark line \xc3\xa9\xe2\x82\xac 0123456789\n";
    std::string text;
    text.reserve(bytes);
    while (text.size() + kLine.size() <= bytes) {
        text.append(kLine);
    }
    // Only whole 42-byte lines are appended above, so no multi-byte character is cut; ASCII filler
    // makes up the rest. For 10 bytes no line fits and the text is ten x; for 5,000,000 bytes,
    // 119,047 lines leave 26.
    text.append(bytes - text.size(), 'x');
    return text;
}

bool xclip_write(const std::string& display, std::string_view text) {
    test::SpawnOptions options;
    options.argv = {"xclip", "-i", "-selection", "clipboard"};
    options.env = {"DISPLAY=" + display};
    options.in = test::ChildStdin::Pipe;
    options.err = test::ChildStderr::Null;
    std::string error;
    std::optional<test::ChildProcess> xclip = test::ChildProcess::spawn(options, error);
    return xclip && xclip->communicate(text, kPatience).exit_code == 0;
}

std::optional<std::string> xclip_read(const std::string& display) {
    test::SpawnOptions options;
    options.argv = {"xclip", "-o", "-selection", "clipboard"};
    options.env = {"DISPLAY=" + display};
    test::ProcessOutput read = test::run_process(options, {}, kPatience);
    if (read.exit_code != 0) {
        return std::nullopt;
    }
    return std::move(read.out);
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

std::optional<Bench> set_up(benchmark::State& state) {
    test::XvfbStart xvfb = test::XvfbServer::start();
    if (!xvfb.server) {
        state.SkipWithError(xvfb.error.c_str());
        return std::nullopt;
    }
    Bench bench{std::move(xvfb.server), nullptr};
    bench.observer = BareReader::connect(bench.server->display());
    if (!bench.observer) {
        state.SkipWithError("cannot watch the clipboard");
        return std::nullopt;
    }
    return bench;
}

std::optional<double> floor_read(BareReader& reader, const std::string& display,
                                 const std::string& text) {
    std::optional<double> elapsed;
    // The wait runs on its own thread so that the read can start at the notice, even while
    // xclip_write has yet to return.
    std::thread fetch([&] {
        if (!reader.wait_owner_change(kPatience)) {
            return;
        }
        const Clock::time_point start = Clock::now();
        const std::string* got = reader.read(kPatience);
        if (got && *got == text) {
            elapsed = seconds(Clock::now() - start);
        }
    });
    const bool written = xclip_write(display, text);
    // The join must come before elapsed is read, since the thread writes it without a lock.
    fetch.join();
    return written ? elapsed : std::nullopt;
}

void compare_rounds(benchmark::State& state, const std::string& baseline,
                    const std::function<std::optional<RoundTimes>()>& round, const char* failure) {
    RoundTimes total{0, 0};
    for (auto _ : state) {
        const std::optional<RoundTimes> t = round();
        if (!t) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(t->ours);
        total.ours += t->ours;
        total.baseline += t->baseline;
    }
    // Both totals cover the same n rounds, so their ratio is also that of the means: 0.6 s and 0.3
    // s over 30 rounds give 20 ms, 10 ms and 2.
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = total.ours / n * 1e3;
    state.counters[baseline + "_ms"] = total.baseline / n * 1e3;
    state.counters["ratio"] = total.ours / total.baseline;
}

bool register_at_text_sizes(const char* name, void (*bench)(benchmark::State&)) {
    static constexpr struct {
        std::int64_t bytes;
        benchmark::IterationCount rounds;
    } kSizes[] = {{10, 30}, {5'000'000, 10}, {50'000'000, 5}};
    for (const auto& size : kSizes) {
        // The fixed iteration count lets a benchmark run its baseline rounds before its loop, and
        // manual time makes SetIterationTime count.
        benchmark::RegisterBenchmark(name, bench)
            ->Arg(size.bytes)
            ->Iterations(size.rounds)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Apply(with_goal);
    }
    return true;
}

} // namespace corvane::bench
