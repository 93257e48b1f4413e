#include "host/headless/headless_run.h"

#include <memory>

ProgramHooks headlessFrameHooks(HostContext& host) {
    ProgramHooks hooks;
    hooks.beforeFrame = [&host](long frame) {
        host.frame = frame;
        host.inFrame = true;
    };
    hooks.afterFrame = [&host](long) { host.inFrame = false; };
    return hooks;
}

RunResult runHeadless(Display& d, SimState& s, HostContext& host, long maxFrames,
                      const std::function<void(long frame)>& afterFrame,
                      const std::function<void()>& afterInit, WindowPoints* kept) {
    d.host = &host;
    RunResult result;
    ProgramHooks hooks = headlessFrameHooks(host);
    hooks.afterStartUp = [&](SimState&) {
        if (afterInit) afterInit();
    };
    hooks.afterFrame = [&, frameEnded = hooks.afterFrame](long frame) {
        frameEnded(frame);
        result.frames = frame;
        if (afterFrame) afterFrame(frame);
    };
    try {
        host.inFrame = false;
        std::unique_ptr<WindowPoints> own;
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
    host.inFrame = false;
    return result;
}
