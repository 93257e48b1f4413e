// The frame and the presentation of a page.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/frame_loop.h"
#include "bench/running_program.h"
#include "bench/repeated.h"
#include "display/present.h"

namespace {

// Frames after start-up before measuring: the frame rate has been calibrated several times.
constexpr long WARM_FRAMES = 100;

// The warm-up runs inside startSimulation, before the timed loop, and the program then keeps its
// state from one measured frame to the next.
void frame(benchmark::State& state, ProfileKind profile) {
    auto p = startSimulation(profile, WARM_FRAMES);
    // The counter already holds the writes of start-up and warm-up; subtracting them leaves the
    // mean of the measured frames.
    const std::uint64_t writesBefore = p->d->pixelWrites;
    for (auto _ : state) runOneFrame(*p);
    state.counters["pixel_writes"] =
        static_cast<double>(p->d->pixelWrites - writesBefore) / static_cast<double>(state.iterations());
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}

void present(benchmark::State& state) {
    auto p = startSimulation(ellipse, WARM_FRAMES);
    std::vector<std::uint32_t> argb(SCREEN_WIDTH * SCREEN_HEIGHT);
    const Display& d = *p->d;
    for (auto _ : state) {
        // No frame runs in this loop, so each pass converts the same page.
        pageToArgb(d.pixels[d.screen.shownPage], d.screen.palette, argb.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

// The names frame/ellipse, frame/trochoid and present are the keys by which the summary in
// bench/main.cpp finds these figures; renaming one drops its lines there.
BENCHMARK_CAPTURE(frame, ellipse, ellipse)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frame, trochoid, trochoid)->Apply(repeated)->Unit(benchmark::kMicrosecond);
BENCHMARK(present)->Apply(repeated)->Unit(benchmark::kMicrosecond);
