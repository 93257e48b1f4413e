/*
 * Keeps a copy of the last page and palette, and draws it when either differs from what the caller
 * passes or when a redraw is pending. Drawing goes through the renderer while one is open,
 * otherwise through the window's surface; a renderer failure falls through to the surface within
 * the same call, so that picture is not lost. The redraw flag is the shared request: the host and
 * the Caps Lock notice set it, and a drawing attempt takes it and sets it again if the surface
 * fails.
 */
#include "host/sdl/presenting.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "messages/messages.h"
#include "display/present.h"
#include "host/sdl/caps_notice.h"

namespace {

constexpr std::uint32_t NOTICE_RGB = 0xFFFF55;  // yellow

std::uint32_t mapRgb(const SDL_PixelFormat* format, std::uint32_t rgb) {
    return SDL_MapRGB(format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// The textures go before the renderer, which would free them itself and leave these pointers
// dangling. The null pointer left behind is what selects the processor's way, and makes a second
// call harmless.
void closeRenderer(Presenter& p) {
    if (!p.gpu) return;
    if (p.gpu->enlarged) SDL_DestroyTexture(p.gpu->enlarged);
    if (p.gpu->page) SDL_DestroyTexture(p.gpu->page);
    SDL_DestroyRenderer(p.gpu->renderer);
    p.gpu.reset();
}

// The pitch counts bytes but r.x counts pixels, hence the cast between the two. Nothing is
// clipped: the rectangle must lie inside a 32-bit surface.
void fillRect(SDL_Surface* target, const PixelRect& r, std::uint32_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * target->pitch) + r.x;
        std::fill_n(row, r.w, colour);
    }
}

// The processor's way: the changed rows scaled into the surface, and only they sent on. The
// reason it could not draw, or null.
const char* renderSurface(Presenter& p, SDL_Window* window, bool everything) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return SDL_GetError();
    if (surface != p.lastSurface) everything = true;
    p.lastSurface = surface;
    SDL_Surface* target = surface;
    // The scaler writes only 32-bit pixels, so another depth is drawn into the shadow and
    // converted by the blit below.
    if (surface->format->BytesPerPixel != 4) {
        if (!p.shadow || p.shadow->w != surface->w || p.shadow->h != surface->h) {
            if (p.shadow) SDL_FreeSurface(p.shadow);
            p.shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
            if (!p.shadow) return SDL_GetError();
            // A new shadow holds none of the rows that the scaler remembers as shown.
            everything = true;
        }
        target = p.shadow;
    }
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = mapRgb(target->format, paletteCodeToRgb(p.presentedPalette[i]));
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return SDL_GetError();
    const int band = p.capsLockNotice ? noticeBand(target->w, target->h) : 0;
    const bool whole = scalePage(p.scaler, p.presented, colours, SDL_MapRGB(target->format, 0, 0, 0),
                                 static_cast<std::uint8_t*>(target->pixels), target->pitch, target->w, target->h, band,
                                 everything, p.changed);
    // A partial pass leaves the band alone, so the notice drawn earlier still stands; a whole pass
    // has just blackened it.
    if (whole && band > 0)
        for (const PixelRect& run : noticeRuns(target->w, target->h)) fillRect(target, run, mapRgb(target->format, NOTICE_RGB));
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (p.changed.empty()) return nullptr;
    p.updates.clear();
    for (const PixelRect& r : p.changed) p.updates.push_back({r.x, r.y, r.w, r.h});
    if (target != surface)
        for (SDL_Rect& r : p.updates)
            if (SDL_BlitSurface(p.shadow, &r, surface, &r) != 0) return SDL_GetError();
    if (SDL_UpdateWindowSurfaceRects(window, p.updates.data(), static_cast<int>(p.updates.size())) != 0)
        return SDL_GetError();
    return nullptr;
}

// The renderer's way: the page enlarged by the whole factor that reaches the picture's size, then
// shrunk linearly into the letterboxed rectangle. The reason it could not draw, or null.
const char* renderGpu(Presenter& p) {
    RendererPath& gpu = *p.gpu;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(gpu.renderer, &width, &height) != 0) return SDL_GetError();
    const int band = p.capsLockNotice ? noticeBand(width, height) : 0;
    const PixelRect picture = letterbox(width, height - band);
    // Rounded up on each axis, and the larger taken, so that the last step never enlarges: a 960 ×
    // 720 picture gives 2 across and 3 down, so factor 3 and a texture of 1920 × 1050.
    const int factor = std::max({1, (picture.w + SCREEN_WIDTH - 1) / SCREEN_WIDTH,
                                 (picture.h + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT});
    if (factor != gpu.factor || !gpu.enlarged) {
        if (gpu.enlarged) SDL_DestroyTexture(gpu.enlarged);
        gpu.enlarged = SDL_CreateTexture(gpu.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         SCREEN_WIDTH * factor, SCREEN_HEIGHT * factor);
        if (!gpu.enlarged) return SDL_GetError();
        SDL_SetTextureScaleMode(gpu.enlarged, SDL_ScaleModeLinear);
        gpu.factor = factor;
    }
    pageToArgb(p.presentedPage, p.presentedPalette, gpu.argb);
    const SDL_Rect to{picture.x, picture.y, picture.w, picture.h};
    // The first copy fills the enlarged texture; the target must then return to the window before
    // the clear and the second copy. The chain stops at the first failure, so the error text
    // belongs to it.
    if (SDL_UpdateTexture(gpu.page, nullptr, gpu.argb, SCREEN_WIDTH * 4) != 0 ||
        SDL_SetRenderTarget(gpu.renderer, gpu.enlarged) != 0 ||
        SDL_RenderCopy(gpu.renderer, gpu.page, nullptr, nullptr) != 0 ||
        SDL_SetRenderTarget(gpu.renderer, nullptr) != 0 ||
        SDL_SetRenderDrawColor(gpu.renderer, 0, 0, 0, 255) != 0 || SDL_RenderClear(gpu.renderer) != 0 ||
        SDL_RenderCopy(gpu.renderer, gpu.enlarged, nullptr, &to) != 0)
        return SDL_GetError();
    if (band > 0) {
        std::vector<SDL_Rect> runs;
        for (const PixelRect& r : noticeRuns(width, height)) runs.push_back({r.x, r.y, r.w, r.h});
        if (SDL_SetRenderDrawColor(gpu.renderer, NOTICE_RGB >> 16, NOTICE_RGB >> 8 & 0xFF, NOTICE_RGB & 0xFF, 255) != 0 ||
            SDL_RenderFillRects(gpu.renderer, runs.data(), static_cast<int>(runs.size())) != 0)
            return SDL_GetError();
    }
    SDL_RenderPresent(gpu.renderer);
    return nullptr;
}

bool minimised(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// A failing renderer is given up for the processor's way, which draws the same picture: said
// once. A surface that cannot be drawn (in the middle of a resize) is tried again at the next
// picture, and said once until it draws again.
void render(Presenter& p, SDL_Window* window) {
    // Leaving before the flag is taken keeps a pending redraw for when the window can be seen
    // again.
    if (!p.pageUploaded || minimised(window)) return;
    bool everything = p.needsRedraw;
    p.needsRedraw = false;
    if (p.gpu) {
        const char* failure = renderGpu(p);
        if (!failure) return;
        // Printed before the renderer is closed, since the reason points into SDL's own error
        // buffer, which later SDL calls may overwrite.
        std::fprintf(stderr, "camsim: %s\n",
                     formatted(_("the graphics processor's renderer failed (%s); drawing with the processor from now on"),
                               failure).c_str());
        closeRenderer(p);
        // The scaler knows nothing of what the renderer drew, so its record of unchanged rows
        // cannot be relied on.
        everything = true;
    }
    if (const char* failure = renderSurface(p, window, everything)) {
        if (!p.surfaceFailing)
            std::fprintf(stderr, "camsim: %s\n",
                         formatted(_("cannot draw into the window (%s); trying again at the next picture"), failure).c_str());
        p.surfaceFailing = true;
        // The scaler may already have marked rows as shown that never reached the window; the next
        // attempt therefore writes everything.
        p.needsRedraw = true;
    } else {
        p.surfaceFailing = false;
    }
}

}  // namespace

// The presenter receives the renderer only once its page texture exists too, so a failure leaves
// it on the processor's way. The enlarged texture waits for the first drawing, when the output
// size is known.
bool openRenderer(Presenter& p, SDL_Window* window) {
    auto gpu = std::make_unique<RendererPath>();
    gpu->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!gpu->renderer) return false;
    gpu->page = SDL_CreateTexture(gpu->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                  SCREEN_HEIGHT);
    if (!gpu->page) {
        SDL_DestroyRenderer(gpu->renderer);
        return false;
    }
    // Nearest keeps pixel edges hard in the whole-number enlargement; smoothing is left to the
    // linear shrink.
    SDL_SetTextureScaleMode(gpu->page, SDL_ScaleModeNearest);
    p.gpu = std::move(gpu);
    return true;
}

// The stored copies mean nothing until the first page is in, so the flag is tested before they are
// compared. A change of palette alone also counts as a new picture. The copies let a later redraw
// do without the caller's page.
void presentPage(Presenter& p, SDL_Window* window, const std::uint8_t* page, const std::uint8_t* palette) {
    // The screens redraw the same picture on every pass: only a changed one is drawn.
    const bool same = p.pageUploaded && std::memcmp(p.presentedPage, page, sizeof p.presentedPage) == 0 &&
                      std::memcmp(p.presentedPalette, palette, sizeof p.presentedPalette) == 0;
    if (!same) {
        std::memcpy(p.presentedPage, page, sizeof p.presentedPage);
        unpackPage(page, p.presented);
        std::memcpy(p.presentedPalette, palette, sizeof p.presentedPalette);
        p.pageUploaded = true;
    }
    if (!same || p.needsRedraw) render(p, window);
}

void redrawIfNeeded(Presenter& p, SDL_Window* window) {
    if (p.needsRedraw) render(p, window);
}

// Only asks for a redraw, which comes with the next presentPage or redrawIfNeeded; without the
// flag an unchanged page would not be drawn again.
void showCapsLockNotice(Presenter& p, bool on) {
    if (on == p.capsLockNotice) return;
    p.capsLockNotice = on;
    p.needsRedraw = true;
}

// To be called while the window still exists. The shadow is the presenter's own to free, whereas
// the last surface belongs to the window.
void closePresenter(Presenter& p) {
    closeRenderer(p);
    if (p.shadow) SDL_FreeSurface(p.shadow);
    p.shadow = nullptr;
}
