// The contact point of the rocker on the turned cam: scan, parabola refinement.
#pragma once

#include "core/kinematics_cache.h"
#include "core/sim_state.h"

// The scan step's size, a single-precision value widened to double; the scan walks down from
// piValue by it.
constexpr double SCAN_STEP_SIZE = static_cast<double>(0.05f);

// What one search found, besides what it leaves in the state: the outline points it scanned,
// in their order (the outline is drawn from the seed point through them), and the contact.
struct OutlinePoint {
    double x;
    double y;
};
struct ContactFound {
    int outlineCount = 0;
    OutlinePoint outline[SCAN_POINTS];
    double Xk = 0;
    double Yk = 0;
    double tBest = 0;
};

// Searches the profile that `profile` selects: Xk, Yk, tBest, t, Xe and Ye of the state.
ContactFound findContact(SimState& s);
