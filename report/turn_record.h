// The frames of the last whole turn of the cam, each with the program's values and the exact
// ones: what the error summary, the peaks, the figure and the last turn's exact table are made
// from. Older frames are let go, so that a run of any length keeps about one turn.
#pragma once

#include <deque>

#include "report/exact_comparison.h"

struct RecordedFrame {
    long frame = 0;
    double Fi = 0;
    long double angle = 0;  // turned since the start
    FrameComparison values;
};

struct TurnRecord {
    long double turn = 0;    // a whole turn in the program's radians
    long double angle = 0;   // turned since the start, up to the last frame recorded
    long double lastFi = 0;
    std::deque<RecordedFrame> frames;  // those of the last whole turn, or all before one
};

// `turn` is the program's whole turn, 2 × piValue; `Fi` the angle at the start.
void startRecord(TurnRecord& record, long double turn, long double Fi);
// Every frame: the angle after it and its values. The program turns forwards and wraps by one
// turn at most.
void recordFrame(TurnRecord& record, long frame, double Fi, const FrameComparison& values);
// The cam has turned a whole turn since the start.
bool wholeTurn(const TurnRecord& record);

// The exact table of the frames of the last whole turn, with its header; empty before a whole
// turn.
std::string lastTurnExactTable(const TurnRecord& record);
