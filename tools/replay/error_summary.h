// How far the program's estimates lie from the exact values: the largest and the mean absolute
// error of each quantity over the samples of the last whole turn of the cam.
#pragma once

#include <cstdio>
#include <vector>

constexpr int QUANTITY_COUNT = 6;
// The quantities in the order of the arrays below: Xk, Yk, Xkt, Ykt, Xktt, Yktt.
extern const char* const QUANTITY_NAMES[QUANTITY_COUNT];

struct ErrorSample {
    long frame = 0;
    long double angle = 0;  // turned since the start
    bool exact = false;     // false where no exact value exists
    long double error[QUANTITY_COUNT] = {};
};

struct ErrorSummary {
    long double turn = 0;    // a whole turn in the program's radians
    long double angle = 0;   // turned since the start, up to the last frame noted
    long double lastFi = 0;
    std::vector<ErrorSample> samples;
};

// `turn` is the program's whole turn, 2 × piValue; `Fi` the angle at the start.
void startSummary(ErrorSummary& summary, long double turn, long double Fi);
// Every frame: the angle after it. The program turns forwards and wraps by one turn at most.
void noteAngle(ErrorSummary& summary, long double Fi);
// A frame in which the program took a sample: its values and the exact ones (null: none).
void addSample(ErrorSummary& summary, long frame, const long double* program, const long double* exact);

struct TurnErrors {
    bool whole = false;  // the cam has turned a whole turn since the start
    long firstFrame = 0, lastFrame = 0;
    int samples = 0;       // samples with exact values
    int withoutExact = 0;  // samples left out for want of them
    long double maxError[QUANTITY_COUNT] = {};
    long double meanError[QUANTITY_COUNT] = {};
};

TurnErrors lastTurnErrors(const ErrorSummary& summary);
void writeTurnErrors(std::FILE* file, const TurnErrors& errors);
