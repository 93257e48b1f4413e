/*
 * Switches the window between windowed and full screen and asks the presenter for a fresh picture.
 * The way taken on entering is remembered in byHost, so that leaving undoes that same way.
 */
#include "host/sdl/fullscreen.h"

#include <SDL_video.h>

#include "host/sdl/host_context.h"
#include "host/sdl/x11.h"

void toggleFullScreen(HostContext& host) {
    FullScreen& f = host.fullScreen;
    SDL_Window* window = host.window;
    f.on = !f.on;
    if (f.on) {
        f.byHost = !managerMakesFullScreen(window);
        if (f.byHost) {
            // The windowed place must be read before the window is moved below, since leaving full
            // screen restores it from here.
            SDL_GetWindowPosition(window, &f.windowed.x, &f.windowed.y);
            SDL_GetWindowSize(window, &f.windowed.w, &f.windowed.h);
            SDL_Rect screen;
            if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) == 0) {
                SDL_SetWindowPosition(window, screen.x, screen.y);
                SDL_SetWindowSize(window, screen.w, screen.h);
                SDL_RaiseWindow(window);
            }
        } else {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else if (f.byHost) {
        SDL_SetWindowSize(window, f.windowed.w, f.windowed.h);
        SDL_SetWindowPosition(window, f.windowed.x, f.windowed.y);
    } else {
        SDL_SetWindowFullscreen(window, 0);
    }
    host.presenter.needsRedraw = true;
}
