// One run of camsim-replay: the real program on the headless host, with the outputs of the
// table written as it runs.
#pragma once

#include <string>

#include "core/sim_state.h"
#include "display/display.h"
#include "host/headless/headless_host.h"
#include "host/headless/headless_run.h"
#include "report/csv.h"
#include "report/exact_comparison.h"
#include "report/turn_record.h"
#include "tools/replay/gif_writer.h"
#include "tools/replay/options.h"

// What the writers of the outputs share.
struct ReplayRun {
    explicit ReplayRun(const ReplayOptions& o) : options(o) {}
    const ReplayOptions& options;
    Display d;
    SimState s;
    HostContext host;
    // endProgram blanks both pages as the real display closes; the picture a user asks for is
    // the one on the screen when the program ended, kept at the last moments it can end (before
    // a waiting screen reads a key, after a frame that read "q").
    Display lastPicture;
    const Display* picture = nullptr;  // at the end: the screen the run ended on
    CsvLine line;
    ExactComparison comparison;
    // The last whole turn, kept once for every output that needs it.
    TurnRecord turns;
    bool recording = false;
    long recordedFrame = -1;
    GifRecorder gif;
};

// Runs the program and writes the outputs asked for; the exit status. `standardErrorClosed`:
// the program started with descriptor 2 closed, so /dev/stderr names no output.
int replay(const ReplayOptions& options, bool standardErrorClosed);

// When the run stopped because a screen waited for a key and the script had none left, before
// the frames asked for: the line that names the screen and the frame and says how to go on.
// Empty otherwise.
std::string stopNote(const RunResult& result, const Display& d, long framesAsked);
