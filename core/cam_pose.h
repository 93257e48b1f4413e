// Turning the cam, the pose of its centre, the seed point and the frame-rate estimate.
#pragma once

#include "core/profile.h"
#include "core/sim_state.h"

struct CamPointXY {
    long double x;
    long double y;
};

// A point of the profile (profileUV) turned by Fi, through its sine and cosine, about the turned
// centre (Xc, Yc).
inline CamPointXY turnedPoint(const SimState& s, const ProfileUV& p, const SinCos& turn) {
    return {s.Xc + p.u * turn.cos - p.v * turn.sin, s.Yc + p.u * turn.sin + p.v * turn.cos};
}

// The frames over which the frame rate is measured. The first of them turn the cam at the frame
// rate assumed at the start, one a second: the start-up.
inline constexpr double CALIBRATION_FRAMES = 20;

// The clock readings are seconds since midnight as the clock gives them.
void markFrameStart(SimState& s, float clockReading);
void advanceAngle(SimState& s);
void rotateCentre(SimState& s);
void updateReach(SimState& s);
void placeSeedPoint(SimState& s);
void calibrateFps(SimState& s, float clockReading);
