// The data window: angle, speed, parameters and the estimates, top left.
#pragma once

#include "core/sim_state.h"
#include "display/display.h"

void drawDataWindow(const SimState& s, Display& d);
// The window's words of a language over those of another, on a page the window was drawn on with
// the same state (the help overlay's frozen frame after a change of the screens' language).
void rewordDataWindow(const SimState& s, Display& d);
