/*
 * Finds the extremes of each quantity in one pass over the recorded frames and lays them out as a
 * CSV table. Estimates count only in frames with a sample and exact values wherever they exist, so
 * the two pairs of peaks may rest on different sets of frames.
 */
#include "report/peaks.h"

#include "report/shortest_number.h"

namespace {

// The first frame keeps a peak that a later one only equals.
void notePeaks(Peak& max, Peak& min, long double value, int degree) {
    // The first value becomes both maximum and minimum, whatever its sign: for -5 and then -3 the
    // maximum is -3, where a start from the initial 0 would have kept 0.
    if (!max.found || value > max.value) max = {true, value, degree};
    if (!min.found || value < min.value) min = {true, value, degree};
}

// Both commas are written even for a peak that was not found, so the columns after it do not
// shift.
void appendPeak(std::string& text, const Peak& peak) {
    text += ",";
    if (peak.found) {
        char digits[SHORTEST_NUMBER_CAPACITY];
        text.append(digits, shortestNumber(static_cast<double>(peak.value), digits));
    }
    text += ",";
    if (peak.found) text += std::to_string(peak.degree);
}

}  // namespace

TurnPeaks lastTurnPeaks(const TurnRecord& record) {
    TurnPeaks peaks;
    peaks.whole = wholeTurn(record);
    if (!peaks.whole) return peaks;
    for (const RecordedFrame& f : record.frames) {
        const int degree = wholeDegrees(f.Fi);
        for (int q = 0; q < QUANTITY_COUNT; ++q) {
            QuantityPeaks& p = peaks.quantity[q];
            if (f.values.sample) notePeaks(p.estimatedMax, p.estimatedMin, f.values.program[q], degree);
            if (f.values.exact) notePeaks(p.exactMax, p.exactMin, f.values.exactValue[q], degree);
        }
    }
    return peaks;
}

std::string peaksTable(const TurnPeaks& peaks) {
    std::string text = "quantity,estimated_max,estimated_max_degree,estimated_min,estimated_min_degree,"
                       "exact_max,exact_max_degree,exact_min,exact_min_degree\n";
    if (!peaks.whole) return text;
    for (int q = 0; q < QUANTITY_COUNT; ++q) {
        const QuantityPeaks& p = peaks.quantity[q];
        text += QUANTITY_NAMES[q];
        // The order must be that of the header's column pairs.
        for (const Peak* peak : {&p.estimatedMax, &p.estimatedMin, &p.exactMax, &p.exactMin}) appendPeak(text, *peak);
        text += "\n";
    }
    return text;
}

bool writePeaks(std::FILE* file, const TurnPeaks& peaks) { return writeText(file, peaksTable(peaks)); }
