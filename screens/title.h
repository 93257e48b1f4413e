// The title screen and the main menu.
#pragma once

#include "core/sim_state.h"
#include "display/display.h"

void showTitle(SimState& s, Display& d);  // returns once the simulation is chosen
void showMenu(SimState& s, Display& d);
