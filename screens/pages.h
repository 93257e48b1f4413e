// The help and about pages reached from the menu.
#pragma once

#include "core/sim_state.h"
#include "display/display.h"

void showHelp(SimState& s, Display& d);   // returns on "0"
void showAbout(SimState& s, Display& d);  // returns on "0" or "3"
