// The desktop host's record: the window and what each of the host's jobs keeps.
#pragma once

#include <SDL_video.h>

#include "host/sdl/fullscreen.h"
#include "host/sdl/keys.h"
#include "host/sdl/pacing.h"
#include "host/sdl/presenting.h"

struct HostContext {
    SDL_Window* window = nullptr;
    Presenter presenter;
    Pacer pacer;
    FullScreen fullScreen;
    KeyboardState keyboard;
};
