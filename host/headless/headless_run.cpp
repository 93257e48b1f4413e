/*
 * Runs the program once on the headless host and turns the exceptions that end it into a
 * RunResult.
 */
#include "host/headless/headless_run.h"

#include <memory>

RunResult runHeadless(Display& d, SimState& s, HostContext& host, long maxFrames,
                      const std::function<void(long frame)>& afterFrame,
                      const std::function<void()>& afterInit, WindowPoints* kept) {
    // The display keeps this pointer after the return, so the host must outlive its further use.
    d.host = &host;
    RunResult result;
    ProgramHooks hooks;
    hooks.afterStartUp = [&](SimState&) {
        if (afterInit) afterInit();
    };
    hooks.afterFrame = [&](long frame) {
        result.frames = frame;
        if (afterFrame) afterFrame(frame);
    };
    try {
        std::unique_ptr<WindowPoints> own;
        // Points made here die with the try block; a caller that passes its own can read them
        // afterwards.
        if (kept == nullptr) {
            own = std::make_unique<WindowPoints>();
            kept = own.get();
        }
        runProgram(s, *kept, d, hooks, maxFrames);
    } catch (const ProgramEnded& ended) {
        result.ending = RunEnding::programEnded;
        result.status = ended.status;
    } catch (const ScriptExhausted&) {
        result.ending = RunEnding::scriptExhausted;
    }
    return result;
}
