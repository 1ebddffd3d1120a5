// Texts and timing helpers shared by the text store benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace pm::mle::bench {

inline constexpr std::size_t kFiftyMegabytes = 50u << 20;

// `bytes` of ASCII in lines of 40 bytes (39 letters and spaces, then LF), from a fixed seed.
std::string lines_of_40(std::size_t bytes);

// Seconds taken by fn().
template <class Fn>
double seconds(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reports ours / baseline over all iterations, with both in milliseconds per iteration.
void set_ratio(benchmark::State& state, double ours_total, double baseline_total);

} // namespace pm::mle::bench
