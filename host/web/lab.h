// The page's exact-motion panel and its downloads: the run's frames beside the exact values, kept
// as camsim-replay keeps them, and the exact curves of the current parameters by whole degree.
#pragma once

#include <string>

#include "core/exact_kinematics.h"
#include "core/sim_state.h"
#include "report/exact_comparison.h"
#include "report/turn_record.h"

constexpr int CURVE_DEGREES = 360;
// The panel's quantities in the order of the curves: Xkt, Ykt, Xktt, Yktt.
constexpr int CURVE_COUNT = 4;

struct LabRecord {
    ExactComparison comparison;
    TurnRecord turns;
    CamParameters curvesFor;
    int curvesVersion = 0;  // counts the computations of `curves`
    double curves[CURVE_COUNT][CURVE_DEGREES] = {};  // NaN where no exact value exists
    std::string text;       // the last report handed to the page
};

// After the start values, before the title: the first frame's parameters and their curves.
void startLab(LabRecord& lab, const SimState& s);
// After every frame: the frame recorded, and the curves computed again when a parameter changed.
void recordLabFrame(LabRecord& lab, long frame, const SimState& s);
