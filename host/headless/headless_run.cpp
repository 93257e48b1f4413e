#include "host/headless/headless_run.h"

#include "app/frame_loop.h"
#include "screens/title.h"

RunResult runHeadless(Display& d, SimState& s, HostContext& host, long maxFrames,
                      const std::function<void(long frame)>& afterFrame,
                      const std::function<void()>& afterInit) {
    d.host = &host;
    RunResult result;
    try {
        host.inFrame = false;
        prepareStartUp(s, d);
        if (afterInit) afterInit();
        showTitle(s, d);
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
