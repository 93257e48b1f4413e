#include "report/figure_range.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// All the values with a twentieth of their span spare on each side, but no further than three
// times the bulk's span (their middle half, from the first to the third quartile) beyond the bulk:
// a smooth curve fits whole, and a few spikes (the trochoid's corners, where the motion jumps) are
// held at the edge and marked. A quantity within rounding of zero is drawn on a small fixed range.
constexpr long double BULK_LOW = 0.25L, BULK_HIGH = 0.75L, BULK_SPARE = 3, ALL_SPARE = 1.0L / 20;
constexpr double ZERO_WITHIN = 1e-3, ZERO_RANGE = 0.01;
// A range narrower than this is a bulk of one value: it gets a unit on each side, or a thousandth
// of the value where that is more (a unit is lost in the rounding of a large one). Narrower means
// below 1e-9, or below the doubles' resolution for a large value.
constexpr long double NARROWEST = 1e-9L, NARROWEST_SHARE = 0x1p-40L, SPREAD = 1, SPREAD_SHARE = 1e-3L;
// The range stays within half the largest double, so that its span is one too.
constexpr long double LIMIT = DBL_MAX / 2;

long double held(long double v) { return std::clamp(v, -LIMIT, LIMIT); }

}  // namespace

// Worked in extended precision, whose exponent no span of doubles can overflow.
FigureRange figureRange(std::vector<double> values) {
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }), values.end());
    if (values.empty()) return {-1, 1};
    std::sort(values.begin(), values.end());
    const long double lowest = values.front(), highest = values.back();
    if (std::max(-lowest, highest) <= ZERO_WITHIN) return {-ZERO_RANGE, ZERO_RANGE};
    const auto at = [&](long double share) {
        const auto i = static_cast<std::size_t>(share * static_cast<long double>(values.size()));
        return static_cast<long double>(values[std::min(values.size() - 1, i)]);
    };
    const long double low = at(BULK_LOW), high = at(BULK_HIGH);
    const long double bulkSpare = (high - low) * BULK_SPARE, allSpare = (highest - lowest) * ALL_SPARE;
    long double from = held(std::max(lowest - allSpare, low - bulkSpare));
    long double to = held(std::min(highest + allSpare, high + bulkSpare));
    FigureRange range{static_cast<double>(from), static_cast<double>(to)};
    const long double size = std::max(std::fabs(from), std::fabs(to));
    if (static_cast<long double>(range.high) - range.low < std::max(NARROWEST, size * NARROWEST_SHARE)) {
        const long double spread = std::max(SPREAD, size * SPREAD_SHARE);
        range = {static_cast<double>(held(from - spread)), static_cast<double>(held(to + spread))};
    }
    return range;
}

// A step of 1, 2 or 5 times a power of ten.
FigureTicks figureTicks(FigureRange range) {
    FigureTicks ticks;
    const long double low = range.low, high = range.high, span = high - low;
    if (!(span > 0) || !std::isfinite(span)) return ticks;
    const long double power = std::pow(10.0L, std::floor(std::log10(span / 5)));
    long double step = 10 * power;
    for (const long double factor : {1.0L, 2.0L, 5.0L})
        if (span / (factor * power) <= 10) {
            step = factor * power;
            break;
        }
    ticks.step = static_cast<double>(step);
    // A multiple rounded to double may fall just outside: the loop looks at two more than it keeps.
    // Adding 0 turns a tick at -0 into 0.
    const long double first = std::ceil(low / step);
    for (int k = -1; k <= MAX_TICKS && ticks.count < MAX_TICKS; ++k) {
        const double value = static_cast<double>((first + k) * step) + 0.0;
        if (value >= range.low && value <= range.high) ticks.value[ticks.count++] = value;
    }
    return ticks;
}
