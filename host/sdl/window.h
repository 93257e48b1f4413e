// The desktop window: SDL's video driver (never one that shows nothing), the choice of the way
// to the screen, the window and its title.
#pragma once

#include <SDL_video.h>

#include <string>

#include "display/display.h"

// The name the title screen shows in the display's language ("РАСЧЕТ КУЛАЧКА", "CAM
// KINEMATICS"), in UTF-8.
std::string windowTitle(const Display& d);

// Opens the window with its way to the screen, and starts the pacing and the text input; ends
// the program with a message and status 1 where no window can be opened.
void openWindow(HostContext& host);

// The window's title, with Caps Lock named in it or not.
void setWindowTitle(SDL_Window* window, const std::string& title, bool capsLock);

// Closes the window and SDL.
void closeWindow(HostContext& host);
