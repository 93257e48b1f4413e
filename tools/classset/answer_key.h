// The answer key of a class set: for every variant the exact values the lab asks for, from the
// exact motion, and the program's own estimates from replays of the variant at 60 frames a
// second (the replay's default) and, for the spread a student's machine may give, at 30 and 144.
#pragma once

#include <string>
#include <vector>

#include "core/exact_kinematics.h"
#include "tools/classset/variants.h"

// The frame rates of the replays: the first is the one the key's errors are of.
constexpr int KEY_RATES[] = {60, 30, 144};
constexpr int KEY_RATE_COUNT = 3;

// What the lab asks for over a turn: a quantity (its index in QUANTITY_NAMES) and whether its
// smallest value or its largest; the highest and lowest Yk, then the largest Xkt, Ykt, Xktt, Yktt.
struct Question {
    int quantity;
    bool lowest;
    const char* column;  // the key's CSV columns begin so
};
constexpr Question QUESTIONS[] = {{1, false, "Yk_max"},  {1, true, "Yk_min"},    {2, false, "Xkt_max"},
                                  {3, false, "Ykt_max"}, {4, false, "Xktt_max"}, {5, false, "Yktt_max"}};
constexpr int QUESTION_COUNT = 6;

struct Extreme {
    bool found = false;
    long double value = 0;
    int degree = 0;  // as the data window counts it
};

struct KeyRow {
    Variant variant;
    Extreme exact[QUESTION_COUNT];                      // over a whole turn
    Extreme estimated[KEY_RATE_COUNT][QUESTION_COUNT];  // the program's, over its last whole turn
};

// The variant's state: the initial one with its start values.
SimState variantState(const Variant& v);

// The largest value of a quantity (an index of QUANTITY_NAMES) of the exact motion over a turn:
// a scan by degree, then a golden-section search about the best; `lowest` for the smallest.
Extreme exactExtreme(const CamParameters& p, int quantity, bool lowest = false);

// The program's estimates of the questions over the last whole turn of a replay at `fps` frames a
// second.
void replayEstimates(const Variant& v, int fps, Extreme (&answers)[QUESTION_COUNT]);

// Every variant's row, worked out on up to `threads` threads; the rows are the same for any number.
std::vector<KeyRow> answerKey(const std::vector<Variant>& variants, unsigned threads);

// The key as CSV: a header, then a row a variant; the address of each from `addresses`.
std::string keyCsv(const std::vector<KeyRow>& rows, const std::vector<std::string>& addresses);
