// Benchmarks with a goal run three times and show the median and the worst of each figure.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace corvane::bench {

// Three repetitions, shown as their aggregates only, with "worst" beside the median: the largest
// value of each figure, which for the ratio and our own time is the worst; for
// BENCHMARK(...)->Apply.
inline void with_goal(benchmark::internal::Benchmark* bench) {
    bench->Repetitions(3)->ReportAggregatesOnly(true)->ComputeStatistics(
        "worst", [](const std::vector<double>& values) {
            return *std::max_element(values.begin(), values.end());
        });
}

} // namespace corvane::bench
