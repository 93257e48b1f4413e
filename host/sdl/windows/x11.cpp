// Windows has no X11: its window manager makes a full-screen window full screen, and SDL gives
// the window its UTF-16 title itself.
#include "host/sdl/x11.h"

bool managerMakesFullScreen(SDL_Window*) { return true; }

void setLegacyWindowName(SDL_Window*, const char*) {}
