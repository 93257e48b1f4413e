// The desktop host's record: the window and what each of the host's jobs keeps.
#pragma once

#include <SDL_video.h>

#include <string>

#include "host/sdl/fullscreen.h"
#include "host/sdl/keys.h"
#include "host/sdl/pacing.h"
#include "host/sdl/presenting.h"

struct HostContext {
    SDL_Window* window = nullptr;
    std::string title;  // in the screens' language, without Caps Lock
    Presenter presenter;
    Pacer pacer;
    FullScreen fullScreen;
    KeyboardState keyboard;
};
