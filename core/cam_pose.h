// Turning the cam, the pose of its centre, the seed point and the frame-rate estimate.
#pragma once

#include "core/sim_state.h"
#include "display/display.h"

struct CamPointXY {
    long double x;
    long double y;
};

// A point of the profile at parameter t, turned by Fi about the turned centre (Xc, Yc).
CamPointXY camPoint(const SimState& s, int profile, long double t);

// cos Fi and sin Fi, taken once for the many points of one pose.
struct CamTurn {
    long double cosFi;
    long double sinFi;
};
CamTurn camTurn(const SimState& s);
CamPointXY camPoint(const SimState& s, int profile, long double t, const CamTurn& turn);

// Profile points keep the sines and cosines of the parameters they have met (the scan meets the
// same ones every frame); a kept value is the same bits the library gives. This forgets them, so
// that a test can show a cold start and a warm one giving the same results.
void forgetKeptTrigonometry();

void markFrameStart(SimState& s, Display& d);
void advanceAngle(SimState& s);
void rotateCentre(SimState& s);
void updateReach(SimState& s);
void placeSeedPoint(SimState& s);
void calibrateFps(SimState& s, Display& d);
