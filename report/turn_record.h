// The frames of the last whole turn of the cam, each with the program's values and the exact
// ones: what the error summary, the peaks, the figure and the last turn's exact table are made
// from. Older frames are let go, so that a run of any length keeps about one turn.
#pragma once

#include <deque>

#include "report/exact_comparison.h"

// A sample's acceleration is the difference of its velocity and that of the sample two before.
constexpr int ACCELERATION_REACH = 2;

struct RecordedFrame {
    long frame = 0;
    double Fi = 0;
    long double angle = 0;  // turned since the start-up
    // A sample whose estimates reach back over a jump of the contact: its differences are not
    // of one point's motion.
    bool atJump = false;
    FrameComparison values;
};

struct TurnRecord {
    long double turn = 0;    // a whole turn in the program's radians
    long double angle = 0;   // turned since the start-up, up to the last frame recorded
    long double lastFi = 0;
    // The start-up's frames turn the cam at the frame rate assumed before it is measured, many
    // degrees a frame; they are left out, and so are the frames after them up to the first sample
    // whose estimates no longer take its velocities. The last of them seen, 0 for none.
    long lastStartUpFrame = 0;
    int startUpSamplesLeft = -1;  // the samples after the start-up that reach back into it; -1: over
    int samplesToJump = 0;  // the samples still to come whose estimates reach back over a jump
    bool jumpPending = false;
    std::deque<RecordedFrame> frames;  // those of the last whole turn, or all before one
};

// `turn` is the program's whole turn, 2 × piValue; `Fi` the angle at the start.
void startRecord(TurnRecord& record, long double turn, long double Fi);
// Every frame: the angle after it and its values. The program turns forwards and wraps by one
// turn at most. The frames of the start-up only move the angle the record starts from.
void recordFrame(TurnRecord& record, long frame, double Fi, const FrameComparison& values);
// The cam has turned a whole turn since the start-up.
bool wholeTurn(const TurnRecord& record);

// The exact table of the frames of the last whole turn, with its header; empty before a whole
// turn.
std::string lastTurnExactTable(const TurnRecord& record);
