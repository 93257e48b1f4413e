// The real program on the headless host, brought into the running simulation for measuring.
#pragma once

#include <memory>

#include "core/sim_state.h"
#include "app/frame_loop.h"
#include "display/display.h"
#include "host/headless/headless_host.h"

struct RunningProgram {
    std::unique_ptr<Display> d = std::make_unique<Display>();
    std::unique_ptr<SimState> s = std::make_unique<SimState>();
    std::unique_ptr<WindowPoints> kept = std::make_unique<WindowPoints>();
    HostContext host;
    long frames = 0;  // the simulation frames run
};

// Start-up, the title and the menu's "1", then `warmFrames` frames; the trochoid is chosen
// with "5" in the first frame.
std::unique_ptr<RunningProgram> startSimulation(ProfileKind profile, long warmFrames);

// One frame as the frame loop runs it, navigation keys included.
void runOneFrame(RunningProgram& p);

// The text cells holding a character on the page that one frame in the steady state drew.
int textCellsPerFrame(ProfileKind profile);
