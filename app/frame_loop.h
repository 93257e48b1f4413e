// Start-up and the frame loop, the spine of the program: the one order in which every host runs it.
#pragma once

#include <functional>

#include "core/sim_state.h"
#include "display/display.h"
#include "sim/window_points.h"

// What a host adds to the program's own order; each hook may be empty.
struct ProgramHooks {
    std::function<void(SimState&)> afterStartUp;  // the initial state is set, the title not yet shown
    std::function<void(long frame)> afterFrame;   // after the graphs, before the navigation keys
};

void prepareStartUp(SimState& s, Display& d);  // text grid and initial state
// prepareStartUp, the hook, then the title and menu until the simulation is chosen.
void startProgram(SimState& s, Display& d, const ProgramHooks& hooks = {});
// The frames are run over the state and the points the windows keep from frame to frame, both
// owned by the caller.
void runFrameSteps(SimState& s, WindowPoints& kept, Display& d);  // one frame up to and including the graphs
void handleNavigationKeys(SimState& s, Display& d);
// One frame: runFrameSteps, the hook, then handleNavigationKeys; `frame` counts the frames from 1,
// and the display holds it as the running frame during the steps.
void runFrame(SimState& s, WindowPoints& kept, Display& d, long frame, const ProgramHooks& hooks = {});
// startProgram, then frames 1 … maxFrames; without end when maxFrames is negative.
void runProgram(SimState& s, WindowPoints& kept, Display& d, const ProgramHooks& hooks, long maxFrames = -1);
// A fresh state and fresh points, and runProgram without end.
[[noreturn]] void runSimulation(Display& d, const ProgramHooks& hooks = {});
