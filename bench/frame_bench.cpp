// The frame, its floor (the frame's pixel bytes and its profile trigonometry), and the
// presentation of a page.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "app/frame_loop.h"
#include "bench/running_program.h"
#include "bench/repeated.h"
#include "display/present.h"

namespace {

// Frames after start-up before measuring: the frame rate has been calibrated several times.
constexpr long WARM_FRAMES = 100;

void frame(benchmark::State& state, ProfileKind profile) {
    auto p = startSimulation(profile, WARM_FRAMES);
    const std::uint64_t writesBefore = p->d->pixelWrites;
    for (auto _ : state) runOneFrame(*p);
    state.counters["pixel_writes"] =
        static_cast<double>(p->d->pixelWrites - writesBefore) / static_cast<double>(state.iterations());
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}

// As many bytes as the frame writes pixels, with the fastest fill there is.
void floorPixels(benchmark::State& state, ProfileKind profile) {
    const std::uint64_t writes = pixelWritesPerFrame(profile);
    std::vector<std::uint8_t> bytes(writes);
    int colour = 0;
    for (auto _ : state) {
        std::memset(bytes.data(), colour++ & 15, bytes.size());
        benchmark::ClobberMemory();
    }
    state.counters["pixel_writes"] = static_cast<double>(writes);
}

// The 161 parameters of a search, 128 of the scan and 33 of the refinement, each a sine and a
// cosine in extended precision.
std::vector<long double> searchParameters() {
    std::vector<long double> t;
    const long double piValue = 3.14159265358L;
    const long double scanStep = -static_cast<double>(0.05f);
    for (int k = 0; k < 128; ++k) t.push_back(piValue + k * scanStep);
    const long double tBest = 1.5707963L;
    for (int w = 0; w < 11; ++w) {
        const long double r = tBest - static_cast<double>(0.1f) + w * static_cast<double>(0.02f);
        t.push_back(r);
        t.push_back(r + static_cast<double>(0.01f));
        t.push_back(r + static_cast<double>(0.02f));
    }
    return t;
}

void floorSinCos(benchmark::State& state) {
    std::vector<long double> t = searchParameters();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.data());
        long double sum = 0;
        for (long double x : t) sum += std::sin(x) * std::cos(x);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["pairs"] = static_cast<double>(t.size());
}

void present(benchmark::State& state) {
    auto p = startSimulation(ellipse, WARM_FRAMES);
    std::vector<std::uint32_t> argb(SCREEN_WIDTH * SCREEN_HEIGHT);
    const Display& d = *p->d;
    for (auto _ : state) {
        pageToArgb(d.pixels[d.screen.shownPage], d.screen.palette, argb.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK_CAPTURE(frame, ellipse, ellipse)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frame, trochoid, trochoid)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(floorPixels, ellipse, ellipse)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(floorPixels, trochoid, trochoid)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK(floorSinCos)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK(present)->Apply(repeated)->Unit(benchmark::kMicrosecond);
