// The value axis of a figure of the motion, for camsim-replay's --plot and the page's panel
// alike: the range that a panel's values are drawn on, and the ticks along it. Both hold for any
// doubles whatever: the range is finite, ordered and of a finite span, and the ticks are few.
#pragma once

#include <vector>

struct FigureRange {
    double low, high;
};

// The values that are not finite are left out; the ones beyond the range are drawn at its edge.
FigureRange figureRange(std::vector<double> values);

// The most ticks an axis gets: its step gives four to ten intervals over the range.
constexpr int MAX_TICKS = 11;

struct FigureTicks {
    double step = 0;
    int count = 0;
    double value[MAX_TICKS] = {};  // rising, each within the range
};

FigureTicks figureTicks(FigureRange range);
