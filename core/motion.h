// Velocity and acceleration of the contact point by finite differences, and their history.
#pragma once

#include "core/sim_state.h"

double roundHalfUp(double x, int decimals);  // decimals 1, 2 or 4; halves towards +infinity
void updateMotion(SimState& s);
void recordHistory(SimState& s);
