// What the desktop host asks of X11 itself, beyond SDL: whether the window manager makes windows
// full screen, and the window's name for window managers that read only the legacy property.
#pragma once

#include <SDL_video.h>

// False under X11 without a window manager that knows _NET_WM_STATE_FULLSCREEN: there SDL's full
// screen leaves the window at its size while SDL takes it for the screen's. True elsewhere.
bool managerMakesFullScreen(SDL_Window* window);

// Sets the window's WM_NAME to the UTF-8 `title` as COMPOUND_TEXT, which every window manager
// decodes (SDL writes the title's bytes there as if they were Latin-1); SDL keeps _NET_WM_NAME.
// Does nothing outside X11.
void setLegacyWindowName(SDL_Window* window, const char* title);
