// The program's estimates set beside the exact values, frame by frame: what the exact table,
// the error summary, the peaks and the figure of a run are made from.
#pragma once

#include <cstdio>
#include <string>

#include "core/exact_kinematics.h"
#include "core/sim_state.h"

constexpr int QUANTITY_COUNT = 6;
// The quantities in the order of the arrays below: Xk, Yk, Xkt, Ykt, Xktt, Yktt.
extern const char* const QUANTITY_NAMES[QUANTITY_COUNT];

// One frame's values, in the order of QUANTITY_NAMES.
struct FrameComparison {
    bool sample = false;  // the program took a sample in this frame
    bool exact = false;   // false where no exact value exists
    // Since the previous frame the contact has jumped from one point of the profile to another (a
    // star's tip to the next, a corner of the profile), the cam the same.
    bool jumped = false;
    long double program[QUANTITY_COUNT] = {};
    long double exactValue[QUANTITY_COUNT] = {};
};

struct ExactComparison {
    // A key applied in a frame changes the parameters only after that frame's search: the
    // exact values of a frame are those of the parameters the previous frame left.
    CamParameters searched;
    double sampleCount = 0;
    long comparedFrame = -1;  // the frame `compared` holds
    FrameComparison compared;
    // The contact of the frame compared before, which the next one carries on or jumps from.
    bool lastExact = false;
    CamParameters lastSearched;
    double lastFi = 0;
    long double lastT = 0;
};

// Right after the initial state and the settings: the parameters of frame 1.
void startComparison(ExactComparison& c, const SimState& s);
// The frame just run beside the exact values, worked out once however many outputs ask.
const FrameComparison& compareFrame(ExactComparison& c, long frame, const SimState& s);
// After every frame, once its outputs are written.
void endComparedFrame(ExactComparison& c, const SimState& s);

// The angle in whole degrees as the data window counts it: Fi turned to degrees and cut off.
int wholeDegrees(double Fi);

// The exact table's header and one frame's row, appended to `text` or written to `file` (false
// on a write error).
void appendExactHeader(std::string& text);
void appendExactRow(std::string& text, long frame, double Fi, const FrameComparison& f);
bool writeExactHeader(std::FILE* file);
bool writeExactRow(std::FILE* file, long frame, double Fi, const FrameComparison& f);

// Writes all of `text`; false on a write error.
bool writeText(std::FILE* file, const std::string& text);
