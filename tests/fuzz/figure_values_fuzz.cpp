// Fuzzes the value axis of the figures (camsim-replay's --plot, the page's panel): the input is
// the values of a panel, eight bytes a double. Whatever they are, the range must be finite and
// ordered with a span that is a double, every value held within it must get a finite place on the
// axis, and the ticks must be few, rising, distinct and within the range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "report/figure_range.h"

namespace {

[[noreturn]] void breach(const char* what, double a, double b) {
    std::fprintf(stderr, "%s: %.17g %.17g\n", what, a, b);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<double> values(size / sizeof(double));
    if (!values.empty()) std::memcpy(values.data(), data, values.size() * sizeof(double));
    const FigureRange range = figureRange(values);
    const double span = range.high - range.low;
    if (!std::isfinite(range.low) || !std::isfinite(range.high) || !(range.low < range.high) || !std::isfinite(span))
        breach("range", range.low, range.high);
    // As the figure places a value: held at the edge where it lies beyond, then 0 at the top, 1 at the
    // bottom.
    for (const double v : values) {
        if (std::isnan(v)) continue;
        const double held = v > range.high ? range.high : v < range.low ? range.low : v;
        const double place = (range.high - held) / span;
        if (!(place >= 0 && place <= 1)) breach("place", v, place);
    }
    const FigureTicks ticks = figureTicks(range);
    if (ticks.count < 2 || ticks.count > MAX_TICKS) breach("tick count", ticks.count, ticks.step);
    if (!(ticks.step > 0) || !std::isfinite(ticks.step)) breach("tick step", ticks.step, span);
    for (int k = 0; k < ticks.count; ++k) {
        const double v = ticks.value[k];
        if (!(v >= range.low && v <= range.high)) breach("tick outside", v, k);
        if (k > 0 && !(v > ticks.value[k - 1])) breach("ticks not rising", ticks.value[k - 1], v);
    }
    return 0;
}
