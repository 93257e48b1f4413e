// The program frame as WebAssembly, run by node: the same frames as make bench's, timed with
// the steady clock. Prints the median of ten repetitions with the least and greatest beside it,
// and the trochoid's against its goal.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/running_program.h"

namespace {

constexpr long WARM_FRAMES = 100;
constexpr int REPETITIONS = 10;
constexpr long FRAMES_PER_REPETITION = 200;
constexpr double TROCHOID_GOAL_US = 300;

struct Spread {
    double median, least, greatest;
};

Spread frameMicroseconds(ProfileKind profile) {
    auto p = startSimulation(profile, WARM_FRAMES);
    std::vector<double> perFrame;
    for (int r = 0; r < REPETITIONS; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (long f = 0; f < FRAMES_PER_REPETITION; ++f) runOneFrame(*p);
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        perFrame.push_back(spent.count() / FRAMES_PER_REPETITION);
    }
    std::sort(perFrame.begin(), perFrame.end());
    return {(perFrame[REPETITIONS / 2 - 1] + perFrame[REPETITIONS / 2]) / 2, perFrame.front(), perFrame.back()};
}

}  // namespace

int main() {
    const Spread ellipseFrame = frameMicroseconds(ellipse);
    const Spread trochoidFrame = frameMicroseconds(trochoid);
    std::printf("  wasm frame, ellipse   %.1f µs (%.1f … %.1f) in node\n", ellipseFrame.median, ellipseFrame.least,
                ellipseFrame.greatest);
    std::printf("  wasm frame, trochoid  %.1f µs (%.1f … %.1f) in node   goal ≤ %.0f µs: %s\n", trochoidFrame.median,
                trochoidFrame.least, trochoidFrame.greatest, TROCHOID_GOAL_US,
                trochoidFrame.median <= TROCHOID_GOAL_US ? "met" : "MISSED");
    return 0;
}
