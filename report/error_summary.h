// How far the program's estimates lie from the exact values: the largest and the mean absolute
// error of each quantity over the samples of the last whole turn of the cam.
#pragma once

#include <cstdio>
#include <string>

#include "report/turn_record.h"

struct TurnErrors {
    bool whole = false;  // the cam has turned a whole turn since the start-up
    long lastStartUpFrame = 0;  // the start-up's frames, left out: 1 to this one (0: none seen)
    bool startUpOver = false;   // a frame after the start-up is recorded (or one of a record started later)
    long firstFrame = 0, lastFrame = 0;
    int samples = 0;       // samples with exact values
    int withoutExact = 0;  // samples left out for want of them
    int atJumps = 0;       // samples left out whose estimates reach back over a jump of the contact
    long double maxError[QUANTITY_COUNT] = {};
    long double meanError[QUANTITY_COUNT] = {};
};

TurnErrors lastTurnErrors(const TurnRecord& record);
// The summary as text, and written to a file (false on a write error).
std::string turnErrorsText(const TurnErrors& errors);
bool writeTurnErrors(std::FILE* file, const TurnErrors& errors);
