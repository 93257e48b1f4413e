// The desktop host: an SDL2 window showing the shown page at 4:3, the keyboard, the clock.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "app/frame_loop.h"
#include "display/cp866.h"
#include "display/present.h"
#include "host/host.h"

struct HostContext {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* page = nullptr;       // 640 × 350, the colours of the shown page
    SDL_Texture* prescaled = nullptr;  // the page enlarged by whole factors, then scaled linearly
    int prescaleX = 0, prescaleY = 0;
    std::uint32_t rgba[SCREEN_WIDTH * SCREEN_HEIGHT];
    std::uint8_t presented[SCREEN_WIDTH * SCREEN_HEIGHT];  // the page on the screen, and its palette
    std::uint8_t presentedPalette[16];
    bool pageUploaded = false;
    bool needsRedraw = false;          // the window was exposed or resized
    double refreshSeconds = 1.0 / 60.0;
    std::uint64_t lastPresent = 0;     // performance-counter ticks
    bool fullscreen = false;
};

namespace {

[[noreturn]] void cannotOpen(const char* reason) {
    std::fprintf(stderr, "camsim: cannot open a window: %s\n", reason);
    std::exit(1);
}

void openWindow(HostContext& host) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) cannotOpen(SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    host.window = SDL_CreateWindow("РАСЧЕТ КУЛАЧКА", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!host.window) cannotOpen(SDL_GetError());
    host.renderer = SDL_CreateRenderer(host.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!host.renderer) host.renderer = SDL_CreateRenderer(host.window, -1, 0);
    if (!host.renderer) cannotOpen(SDL_GetError());
    host.page = SDL_CreateTexture(host.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!host.page) cannotOpen(SDL_GetError());
    SDL_SetTextureScaleMode(host.page, SDL_ScaleModeNearest);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(host.window), &mode) == 0 && mode.refresh_rate > 0)
        host.refreshSeconds = 1.0 / mode.refresh_rate;
    SDL_StartTextInput();
    host.lastPresent = SDL_GetPerformanceCounter();
}

// The largest 4:3 rectangle centred in the drawable area.
SDL_Rect letterbox(int width, int height) {
    SDL_Rect r;
    if (width * 3 > height * 4) {
        r.h = height;
        r.w = height * 4 / 3;
    } else {
        r.w = width;
        r.h = width * 3 / 4;
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

// Whole-number enlargement to at least the target size keeps the pixels sharp; the linear
// scaling that follows only shrinks a little.
void ensurePrescaled(HostContext& host, const SDL_Rect& target) {
    const int kx = (target.w + SCREEN_WIDTH - 1) / SCREEN_WIDTH;
    const int ky = (target.h + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT;
    if (host.prescaled && kx == host.prescaleX && ky == host.prescaleY) return;
    if (host.prescaled) SDL_DestroyTexture(host.prescaled);
    host.prescaled = SDL_CreateTexture(host.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       SCREEN_WIDTH * kx, SCREEN_HEIGHT * ky);
    if (host.prescaled) SDL_SetTextureScaleMode(host.prescaled, SDL_ScaleModeLinear);
    host.prescaleX = kx;
    host.prescaleY = ky;
}

void render(HostContext& host) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(host.renderer, &width, &height);
    SDL_SetRenderTarget(host.renderer, nullptr);
    SDL_SetRenderDrawColor(host.renderer, 0, 0, 0, 255);
    SDL_RenderClear(host.renderer);
    if (width <= 0 || height <= 0) return;
    const SDL_Rect target = letterbox(width, height);
    ensurePrescaled(host, target);
    if (host.prescaled && SDL_SetRenderTarget(host.renderer, host.prescaled) == 0) {
        SDL_RenderCopy(host.renderer, host.page, nullptr, nullptr);
        SDL_SetRenderTarget(host.renderer, nullptr);
        SDL_RenderCopy(host.renderer, host.prescaled, nullptr, &target);
    } else {
        SDL_SetRenderTarget(host.renderer, nullptr);
        SDL_RenderCopy(host.renderer, host.page, nullptr, &target);
    }
}

bool minimised(const HostContext& host) {
    return (SDL_GetWindowFlags(host.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// Sleeps until one refresh interval has passed since the last presentation or pause.
void waitForRefresh(HostContext& host) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double elapsed = (SDL_GetPerformanceCounter() - host.lastPresent) / frequency;
    if (elapsed < host.refreshSeconds) SDL_Delay(static_cast<Uint32>((host.refreshSeconds - elapsed) * 1000.0));
    host.lastPresent = SDL_GetPerformanceCounter();
}

void presentWindow(HostContext& host) {
    if (minimised(host)) {
        waitForRefresh(host);
        return;
    }
    host.needsRedraw = false;
    render(host);
    SDL_RenderPresent(host.renderer);  // waits for the refresh where the driver gives vsync
    waitForRefresh(host);              // and paces where it does not
}

std::uint8_t scanCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP: return scan::UP;
    case SDLK_DOWN: return scan::DOWN;
    case SDLK_LEFT: return scan::LEFT;
    case SDLK_RIGHT: return scan::RIGHT;
    case SDLK_HOME: return scan::HOME;
    case SDLK_END: return scan::END;
    case SDLK_PAGEUP: return scan::PAGE_UP;
    case SDLK_PAGEDOWN: return scan::PAGE_DOWN;
    case SDLK_INSERT: return scan::INSERT;
    case SDLK_DELETE: return scan::DELETE;
    case SDLK_F11: return scan::F11;
    case SDLK_F12: return scan::F12;
    default:
        if (key >= SDLK_F1 && key <= SDLK_F10) return static_cast<std::uint8_t>(scan::F1 + (key - SDLK_F1));
        return 0;
    }
}

void keyDown(HostContext& host, KeyQueue& queue, const SDL_KeyboardEvent& e) {
    const SDL_Keycode key = e.keysym.sym;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT)) {
        if (!e.repeat) {
            host.fullscreen = !host.fullscreen;
            SDL_SetWindowFullscreen(host.window, host.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        return;
    }
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: pushKey(queue, characterKey(13)); return;
    case SDLK_ESCAPE: pushKey(queue, characterKey(27)); return;
    case SDLK_BACKSPACE: pushKey(queue, characterKey(8)); return;
    case SDLK_TAB: pushKey(queue, characterKey(9)); return;
    default: break;
    }
    if (const std::uint8_t code = scanCodeOf(key)) pushKey(queue, scanCodeKey(code));
}

void textInput(KeyQueue& queue, const char* utf8) {
    const std::size_t n = SDL_strlen(utf8);
    std::size_t at = 0;
    while (at < n) {
        const int byte = unicodeToCp866(decodeUtf8(utf8, n, at));
        if (byte >= 0x20 && byte != 0x7F) pushKey(queue, characterKey(static_cast<std::uint8_t>(byte)));
    }
}

}  // namespace

void hostPresent(HostContext& host, const std::uint8_t* pixels, const std::uint8_t* palette) {
    // The screens redraw the same picture on every pass: only a changed one is uploaded and drawn.
    if (host.pageUploaded && !host.needsRedraw && std::memcmp(host.presented, pixels, sizeof host.presented) == 0 &&
        std::memcmp(host.presentedPalette, palette, sizeof host.presentedPalette) == 0) {
        waitForRefresh(host);
        return;
    }
    std::memcpy(host.presented, pixels, sizeof host.presented);
    std::memcpy(host.presentedPalette, palette, sizeof host.presentedPalette);
    pageToArgb(pixels, palette, host.rgba);
    SDL_UpdateTexture(host.page, nullptr, host.rgba, SCREEN_WIDTH * 4);
    host.pageUploaded = true;
    presentWindow(host);
}

void hostPollKeys(HostContext& host, KeyQueue& queue, bool presented) {
    if (!presented) {
        // Nothing new to show: redraw only a resized or exposed window, and pace the poll.
        if (host.needsRedraw && host.pageUploaded && !minimised(host)) {
            render(host);
            SDL_RenderPresent(host.renderer);
        }
        host.needsRedraw = false;
        waitForRefresh(host);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: hostEnd(host, 0);
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                host.needsRedraw = true;
            break;
        case SDL_KEYDOWN: keyDown(host, queue, e.key); break;
        case SDL_TEXTINPUT: textInput(queue, e.text.text); break;
        default: break;
        }
    }
}

std::int32_t hostTimeOfDay(HostContext&) {
    // Local time of day to the hundredth, from the wall clock.
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local;
    localtime_r(&now.tv_sec, &local);
    return static_cast<std::int32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 +
                                     now.tv_nsec / 10000000);
}

void hostEnd(HostContext& host, int status) {
    if (host.prescaled) SDL_DestroyTexture(host.prescaled);
    if (host.page) SDL_DestroyTexture(host.page);
    if (host.renderer) SDL_DestroyRenderer(host.renderer);
    if (host.window) SDL_DestroyWindow(host.window);
    SDL_Quit();
    std::exit(status);
}

int main(int, char**) {
    auto host = std::make_unique<HostContext>();
    openWindow(*host);
    auto display = std::make_unique<Display>();
    display->host = host.get();
    runSimulation(*display);
}
