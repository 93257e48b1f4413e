// The contact point of the rocker on the turned cam: scan, parabola refinement, rocker.
#pragma once

#include "core/sim_state.h"
#include "display/display.h"

// Searches the profile that `profile` selects, draws the outline and the rocker, then reads
// and applies the frame's one key.
void findContact(SimState& s, Display& d);
