// What camsim-replay records beside the program's own outputs: the table of estimates against
// the exact values, the error summary and the animation of the shown page.
#pragma once

#include <cstdio>

#include "core/sim_state.h"
#include "display/display.h"
#include "tools/replay/error_summary.h"
#include "tools/replay/exact_kinematics.h"
#include "tools/replay/gif_writer.h"
#include "tools/replay/outputs.h"

struct ExactRecording {
    AsideFile* table = nullptr;  // --exact, when asked for
    AsideFile* gifFile = nullptr;  // --gif, when asked for
    bool summary = false;
    long gifEvery = 1;
    GifAspect gifAspect = GifAspect::native;
    // A key applied in a frame changes the parameters only after that frame's search: the
    // exact values of a frame are those of the parameters the previous frame left.
    CamParameters searched;
    double sampleCount = 0;
    ErrorSummary errors;
    GifRecorder gif;
};

// Right after the initial state and the settings: the headers, and the parameters of frame 1.
void startRecording(ExactRecording& r, const SimState& s);
// After every frame; `seconds` is the virtual clock.
void recordFrame(ExactRecording& r, long frame, const SimState& s, const Display& d, long double seconds);
// After the run: the end of the animation, and the summary on `summaryFile`.
void finishRecording(ExactRecording& r, std::FILE* summaryFile);
