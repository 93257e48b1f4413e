// The exact contact point of the rocker on the turned cam and its derivatives: the highest point
// of the turned profile found to 1e-12, and its motion from the derivatives of the contact
// condition with respect to the angle. Pure functions of the parameters and Fi.
#pragma once

#include "core/sim_state.h"

struct CamParameters {
    long double M = 0, N = 0;
    long double AlphaP = 0, BettaP = 0, AlphaC = 0, BettaC = 0;
    long double profile = 0;   // the program takes any profile but 0 for the trochoid
    long double piValue = 0;   // the program's pi, which bounds the scanned parameters
    long double dfi = 0;       // degrees per second
};

// The values of the state the exact motion is worked out from, each with its parameter:
// camParameters reads these and no others, and the page tags its exact curves with them.
struct CamParameterField {
    double SimState::*field;
    long double CamParameters::*parameter;
};
inline constexpr CamParameterField CAM_PARAMETER_FIELDS[] = {
    {&SimState::piValue, &CamParameters::piValue}, {&SimState::dfi, &CamParameters::dfi},
    {&SimState::profile, &CamParameters::profile}, {&SimState::M, &CamParameters::M},
    {&SimState::N, &CamParameters::N},             {&SimState::AlphaP, &CamParameters::AlphaP},
    {&SimState::BettaP, &CamParameters::BettaP},   {&SimState::AlphaC, &CamParameters::AlphaC},
    {&SimState::BettaC, &CamParameters::BettaC},
};

CamParameters camParameters(const SimState& s);

// The contact point and its first and second derivatives by Fi (per radian). `defined` is false
// where the highest point is not unique or the profile is not smooth there: the ends of an open
// trochoid, a degenerate ellipse. On a cusp's tip (the star of the trochoid with M = 4) the contact
// is that point of the cam, and its motion the tip's own.
struct ContactByAngle {
    bool defined = false;
    long double t = 0;  // profile parameter of the highest point
    long double Xk = 0, Yk = 0;
    long double dXk = 0, dYk = 0;
    long double ddXk = 0, ddYk = 0;
};

ContactByAngle exactContactByAngle(const CamParameters& p, long double Fi);

// The contact point with its velocity and acceleration in time, the cam turning counter-clockwise
// at dfi / DEG_PER_RAD radians per second.
struct ExactMotion {
    bool defined = false;
    long double t = 0;  // profile parameter of the contact point
    long double Xk = 0, Yk = 0, Xkt = 0, Ykt = 0, Xktt = 0, Yktt = 0;
};

ExactMotion exactMotion(const CamParameters& p, long double Fi);

// The parameters that the scan of the program visits run from piValue down to this.
long double scanLowestParameter(const CamParameters& p);

// Whether the contact at the parameter toT, after the cam has turned by `turned` (0 up to a turn)
// from fromFi, is the one at fromT carried on: false where it jumps in between from one point of
// the profile to another (from one cusp's tip to the next, or over a corner of the profile).
bool contactCarriedOn(const CamParameters& p, long double fromFi, long double fromT, long double turned, long double toT);
