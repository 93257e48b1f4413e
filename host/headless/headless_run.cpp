#include "host/headless/headless_run.h"

#include "app/frame_loop.h"

RunResult runHeadless(Display& d, SimState& s, HostContext& host, long maxFrames,
                      const std::function<void(long frame)>& afterFrame) {
    d.host = &host;
    RunResult result;
    try {
        host.inFrame = false;
        startUp(s, d);
        for (long frame = 1; frame <= maxFrames; ++frame) {
            host.frame = frame;
            host.inFrame = true;
            runFrameSteps(s, d);
            host.inFrame = false;
            result.frames = frame;
            if (afterFrame) afterFrame(frame);
            handleNavigationKeys(s, d);
        }
    } catch (const ProgramEnded& ended) {
        result.ending = RunEnding::programEnded;
        result.status = ended.status;
    } catch (const ScriptExhausted&) {
        result.ending = RunEnding::scriptExhausted;
    }
    host.inFrame = false;
    return result;
}
