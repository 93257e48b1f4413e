// Start-up and the frame loop, the spine of the program.
#pragma once

#include "core/sim_state.h"
#include "display/display.h"

void prepareStartUp(SimState& s, Display& d);  // text grid and initial state
void startUp(SimState& s, Display& d);         // prepareStartUp, then the title and menu
void runFrameSteps(SimState& s, Display& d);   // one frame up to and including the graphs
void handleNavigationKeys(SimState& s, Display& d);
void runFrame(SimState& s, Display& d);        // runFrameSteps, then handleNavigationKeys
[[noreturn]] void runSimulation(Display& d);
