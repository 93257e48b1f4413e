// The desktop host: an SDL2 window showing the shown page at 4:3, the keyboard, the clock. Each
// job has its file: window.cpp the window and its driver, presenting.cpp the two ways to the
// screen, keys.cpp the keyboard, pacing.cpp the refreshes and the clock, fullscreen.cpp Alt+Enter.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/command_line.h"
#include "app/frame_loop.h"
#include "messages/messages.h"
#include "display/host.h"
#include "host/sdl/host_context.h"
#include "host/sdl/window.h"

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
    auto host = std::make_unique<HostContext>();
    openWindow(*host);
    auto display = std::make_unique<Display>();
    display->host = host.get();
    display->language = screenLanguageFrom(std::getenv("CAMSIM_LANG"), stderr);
    ProgramHooks hooks;
    hooks.afterStartUp = [&command](SimState& s) { applyStartValues(s, command.startValues); };
    runSimulation(*display, hooks);
}
