// Presenting the shown page in the window, in one of two ways chosen at start-up. The processor
// scales it into the window's own surface (shared memory under X11), redrawing only the rows that
// changed; or SDL's renderer enlarges it on the graphics processor. Where the only OpenGL is a
// software one (llvmpipe under Xvfb), the renderer costs many times more than the processor's
// way. A renderer that fails is reported once and left for the processor's way.
#pragma once

#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "display/display.h"
#include "host/sdl/scaler.h"

struct RendererPath {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* page = nullptr;      // the page in its colours, 640 × 350
    SDL_Texture* enlarged = nullptr;  // the page enlarged by a whole factor, then shrunk linearly
    int factor = 0;
    std::uint32_t argb[SCREEN_WIDTH * SCREEN_HEIGHT];
};

struct Presenter {
    std::unique_ptr<RendererPath> gpu;  // null: the processor's way
    Scaler scaler;
    SDL_Surface* shadow = nullptr;      // 32-bit stand-in for a window surface of another depth
    SDL_Surface* lastSurface = nullptr; // the surface drawn last: another one starts blank
    std::vector<PixelRect> changed;
    std::vector<SDL_Rect> updates;
    std::uint8_t presentedPage[PAGE_BYTES];  // the page on the screen as the display holds it,
    std::uint8_t presented[SCREEN_WIDTH * SCREEN_HEIGHT];  // one colour number a pixel,
    std::uint8_t presentedPalette[16];                     // and its palette
    bool pageUploaded = false;
    bool needsRedraw = false;           // the window was exposed, resized or switched to full screen
    bool capsLockNotice = false;        // the band under the picture says that Caps Lock is on
    bool surfaceFailing = false;        // the last drawing into the surface failed, and said so
};

// SDL's renderer for the window, with the page's texture; false where SDL gives none.
bool openRenderer(Presenter& p, SDL_Window* window);

// Shows the page with its palette where it differs from the one shown, or the window needs it.
void presentPage(Presenter& p, SDL_Window* window, const std::uint8_t* page, const std::uint8_t* palette);

// Redraws an exposed, resized or newly full-screen window.
void redrawIfNeeded(Presenter& p, SDL_Window* window);

// Shows or hides the Caps Lock band.
void showCapsLockNotice(Presenter& p, bool on);

void closePresenter(Presenter& p);
