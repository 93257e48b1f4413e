// Runs the real program on the headless host: start-up, the title and menu, then frames.
#pragma once

#include <functional>

#include "app/frame_loop.h"
#include "core/sim_state.h"
#include "display/display.h"
#include "host/headless/headless_host.h"

enum class RunEnding { framesDone, programEnded, scriptExhausted };

struct RunResult {
    RunEnding ending = RunEnding::framesDone;
    int status = 0;
    long frames = 0;  // simulation frames run
};

// The program driven for at most `maxFrames` frames.
// `afterFrame` (may be empty) is called after the graphs of every frame, before its navigation keys;
// `afterInit` (may be empty) right after the initial state is set, before the title. The windows'
// points are `kept`, or without it fresh ones of the run's own.
RunResult runHeadless(Display& d, SimState& s, HostContext& host, long maxFrames,
                      const std::function<void(long frame)>& afterFrame = {},
                      const std::function<void()>& afterInit = {}, WindowPoints* kept = nullptr);
