// The value axis of the figures: the range for values of every kind a double can take, and the
// ticks along it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "report/figure_range.h"

namespace {

std::vector<double> repeated(double value, int count, std::vector<double> more = {}) {
    std::vector<double> values(static_cast<std::size_t>(count), value);
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

TEST(FigureRange, HoldsForEveryKindOfValue) {
    struct Case {
        const char* name;
        std::vector<double> values;
        double low, high;
    };
    const double huge = DBL_MAX, half = DBL_MAX / 2;
    const Case cases[] = {
        {"no values", {}, -1, 1},
        {"none finite", {INFINITY, -INFINITY, NAN}, -1, 1},
        {"zero within rounding", {1e-3, -4e-4, 0}, -0.01, 0.01},
        // 0 … 10: the quartiles 2 and 8 leave all of them and a twentieth of the span inside.
        {"smooth", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, -0.5, 10.5},
        {"smooth, not finite ones left out", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, NAN, INFINITY}, -0.5, 10.5},
        // Three values: the quartiles are the first and the last, and the bulk all of them.
        {"three values", {0, 1, 10}, -0.5, 10.5},
        // A bulk of one value with a spike: a unit on each side of the bulk, the spike beyond.
        {"spike", repeated(1, 40, {100}), 0, 2},
        {"one value", repeated(2.5, 8), 1.5, 3.5},
        // A unit is lost in 1e307: a thousandth of it on each side.
        {"one huge value", {1e307}, 1e307 - 1e304, 1e307 + 1e304},
        {"one huge negative value", {-1e307}, -1e307 - 1e304, -1e307 + 1e304},
        // Their span is not a double: the range is held within half the largest one.
        {"both ends of the doubles", {-huge, 3, huge}, -half, half},
        {"the largest double alone", {huge}, half - half * 1e-3, half},
    };
    for (const Case& c : cases) {
        const FigureRange range = figureRange(c.values);
        EXPECT_DOUBLE_EQ(range.low, c.low) << c.name;
        EXPECT_DOUBLE_EQ(range.high, c.high) << c.name;
        EXPECT_TRUE(std::isfinite(range.high - range.low)) << c.name;
    }
}

TEST(FigureRange, TicksAreOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        const char* name;
        FigureRange range;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {"span 11: steps of 2", {-0.5, 10.5}, {0, 2, 4, 6, 8, 10}},
        {"span 2: steps of 0.2, both ends", {0, 2}, {0, 0.2, 0.4, 0.6, 0.8, 1, 1.2, 1.4, 1.6, 1.8, 2}},
        {"about zero: 0, not -0", {-0.012, 0.009}, {-0.01, -0.005, 0, 0.005}},
        {"span 30: steps of 5", {-12, 18}, {-10, -5, 0, 5, 10, 15}},
        {"half the doubles each way", {-DBL_MAX / 2, DBL_MAX / 2}, {-8e307, -6e307, -4e307, -2e307, 0, 2e307, 4e307, 6e307, 8e307}},
        {"a thousandth about 1e307", {1e307 - 1e304, 1e307 + 1e304},
         {9.99e306, 9.995e306, 1e307, 1.0005e307, 1.001e307}},
    };
    for (const Case& c : cases) {
        const FigureTicks ticks = figureTicks(c.range);
        ASSERT_EQ(ticks.count, static_cast<int>(c.ticks.size())) << c.name;
        for (int k = 0; k < ticks.count; ++k) {
            EXPECT_NEAR(ticks.value[k], c.ticks[k], std::fabs(c.ticks[k]) * 1e-14) << c.name << ", tick " << k;
            if (c.ticks[k] == 0) {
                EXPECT_FALSE(std::signbit(ticks.value[k])) << c.name << ", tick " << k;
            }
        }
    }
}

}  // namespace
