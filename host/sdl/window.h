// The desktop window: SDL's video driver (never one that shows nothing), the choice of the way
// to the screen, the window and its title.
#pragma once

#include <SDL_video.h>

#include "display/display.h"

constexpr const char* WINDOW_TITLE = "РАСЧЕТ КУЛАЧКА";
// A hyphen, not a dash: SDL 2.26 leaves _NET_WM_NAME, the name window managers show, unchanged
// for a title with an em dash.
constexpr const char* WINDOW_TITLE_CAPS = "РАСЧЕТ КУЛАЧКА - Caps Lock";

// Opens the window with its way to the screen, and starts the pacing and the text input; ends
// the program with a message and status 1 where no window can be opened.
void openWindow(HostContext& host);

// The window's title, with Caps Lock named in it or not.
void setWindowTitle(SDL_Window* window, bool capsLock);

// Closes the window and SDL.
void closeWindow(HostContext& host);
