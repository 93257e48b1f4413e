// Every figure is the median of ten repetitions, with the least and the greatest beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void repeated(benchmark::internal::Benchmark* b, int repetitions) {
    b->Repetitions(repetitions)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

inline void repeated(benchmark::internal::Benchmark* b) { repeated(b, 10); }
