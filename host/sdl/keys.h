// The desktop's keyboard: key presses and typed text into the program's key queue, Alt+Enter
// for full screen, and Caps Lock shown while it is on.
#pragma once

#include <SDL_events.h>

#include "display/display.h"

struct KeyboardState {
    SDL_Scancode lastKey = SDL_SCANCODE_UNKNOWN;  // the key whose text input comes next
    Uint16 lastKeyMod = 0;
    bool capsLockShown = false;
};

void keyDown(HostContext& host, KeyQueue& queue, const SDL_KeyboardEvent& e);

// Typed text as code-page-866 bytes.
void textInput(HostContext& host, KeyQueue& queue, const char* utf8);

// The keys are case-sensitive, so the title and the screen say when Caps Lock is on.
void showCapsLock(HostContext& host);
