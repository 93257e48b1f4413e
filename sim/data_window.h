// The data window: angle, speed, parameters and the estimates, top left.
#pragma once

#include "core/sim_state.h"
#include "display/display.h"

void drawDataWindow(const SimState& s, Display& d);
