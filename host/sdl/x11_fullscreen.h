// Whether the window system can make the window full screen by itself.
#pragma once

#include <SDL_video.h>

// False under X11 without a window manager that knows _NET_WM_STATE_FULLSCREEN: there SDL's full
// screen leaves the window at its size while SDL takes it for the screen's. True elsewhere.
bool managerMakesFullScreen(SDL_Window* window);
