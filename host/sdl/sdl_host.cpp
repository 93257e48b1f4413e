// The desktop host: an SDL2 window showing the shown page at 4:3, the keyboard, the clock. Each
// job has its file: window.cpp the window and its driver, presenting.cpp the two ways to the
// screen, keys.cpp the keyboard, pacing.cpp the refreshes and the clock, fullscreen.cpp Alt+Enter.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/command_line.h"
#include "app/frame_loop.h"
#include "messages/messages.h"
#include "display/host.h"
#include "host/sdl/host_context.h"
#include "host/sdl/window.h"

namespace {

// SIGINT or SIGTERM, once one came: the next poll closes the window and ends camsim by it, as
// the signal ends any program (the shell sees the signal, not an exit as if "q" was pressed).
volatile std::sig_atomic_t endingSignal = 0;

// A second signal of the same kind ends camsim at once.
void noteEndingSignal(int signal) {
    std::signal(signal, SIG_DFL);
    endingSignal = signal;
}

// From the window's opening on; a signal that camsim was started to ignore stays ignored.
void catchEndingSignals() {
    for (const int signal : {SIGINT, SIGTERM})
        if (std::signal(signal, noteEndingSignal) == SIG_IGN) std::signal(signal, SIG_IGN);
}

// The handler ran, so the signal is not blocked: raised again with its default action, it ends
// camsim here.
void endBySignal(HostContext& host, int signal) {
    closeWindow(host);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void hostPresent(HostContext& host, const std::uint8_t* page, const std::uint8_t* palette) {
    presentPage(host.presenter, host.window, page, palette);
    waitForRefresh(host.pacer);
}

void hostPollKeys(HostContext& host, KeyQueue& queue, bool presented, long) {
    if (!presented) {
        // Nothing new to show: redraw only a resized or exposed window, and pace the poll.
        redrawIfNeeded(host.presenter, host.window);
        waitForRefresh(host.pacer);
    }
    if (endingSignal != 0) endBySignal(host, endingSignal);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: hostEnd(host, 0);
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED: host.presenter.needsRedraw = true; break;
            default: break;
            }
            break;
        case SDL_KEYDOWN: keyDown(host, queue, e.key); break;
        case SDL_TEXTINPUT: textInput(host, queue, e.text.text); break;
        default: break;
        }
    }
    showCapsLock(host);
}

std::int32_t hostTimeOfDay(HostContext&) { return localTimeOfDay(); }

void hostEnd(HostContext& host, int status) {
    closeWindow(host);
    std::exit(status);
}

int main(int argc, char** argv) {
    keepStandardErrorOpen();
    setUpMessages();
    const CommandLineResult command = readCommandLine(argc, argv, stdout, stderr);
    if (!command.goOn) return command.status;
    auto display = std::make_unique<Display>();
    display->language = screenLanguageOf(command, std::getenv("CAMSIM_LANG"), stderr);
    auto host = std::make_unique<HostContext>();
    host->title = windowTitle(*display);
    openWindow(*host);
    catchEndingSignals();
    display->host = host.get();
    ProgramHooks hooks;
    hooks.afterStartUp = [&command](SimState& s) { applyStartValues(s, command.startValues); };
    runSimulation(*display, hooks);
}
