// Alt+Enter: full screen and back, by the window manager or, where it cannot, by the host.
#pragma once

#include <SDL_rect.h>

#include "display/display.h"

struct FullScreen {
    bool on = false;
    bool byHost = false;  // made full screen by moving and sizing the window itself
    SDL_Rect windowed{};  // where the window was before that
};

void toggleFullScreen(HostContext& host);
