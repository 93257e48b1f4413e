// The largest and the smallest value of each quantity over the last whole turn, the program's
// estimates (at its samples) and the exact values (at every frame), each with the degree where
// it falls as the data window counts it.
#pragma once

#include <cstdio>
#include <string>

#include "report/turn_record.h"

struct Peak {
    bool found = false;  // false where the turn has no value of its kind
    long double value = 0;
    int degree = 0;
};

struct QuantityPeaks {
    Peak estimatedMax, estimatedMin, exactMax, exactMin;
};

struct TurnPeaks {
    bool whole = false;  // the cam has turned a whole turn since the start
    QuantityPeaks quantity[QUANTITY_COUNT];
};

TurnPeaks lastTurnPeaks(const TurnRecord& record);
// The CSV table, one row per quantity; only the header before a whole turn.
std::string peaksTable(const TurnPeaks& peaks);
bool writePeaks(std::FILE* file, const TurnPeaks& peaks);
