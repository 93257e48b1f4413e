// The desktop host: an SDL2 window showing the shown page at 4:3, the keyboard, the clock.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/messages.h"
#include "display/cp866.h"
#include "display/host.h"
#include "display/present.h"
#include "host/sdl/keymap.h"
#include "host/sdl/scaler.h"
#include "host/sdl/x11_fullscreen.h"

constexpr const char* WINDOW_TITLE = "РАСЧЕТ КУЛАЧКА";
// A hyphen, not a dash: SDL 2.26 leaves _NET_WM_NAME, the name window managers show, unchanged
// for a title with an em dash.
constexpr const char* WINDOW_TITLE_CAPS = "РАСЧЕТ КУЛАЧКА - Caps Lock";

// The page reaches the window in one of two ways, chosen at start-up. The processor scales it
// into the window's own surface (shared memory under X11), redrawing only the rows that changed;
// or SDL's renderer enlarges it on the graphics processor. Where the only OpenGL is a software
// one (llvmpipe under Xvfb), the renderer costs many times more than the processor's way.
struct RendererPath {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* page = nullptr;      // the page in its colours, 640 × 350
    SDL_Texture* enlarged = nullptr;  // the page enlarged by a whole factor, then shrunk linearly
    int factor = 0;
    std::uint32_t argb[SCREEN_WIDTH * SCREEN_HEIGHT];
};

struct HostContext {
    SDL_Window* window = nullptr;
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
    double refreshSeconds = 1.0 / 60.0;
    std::uint64_t nextRefresh = 0;      // performance-counter ticks
    bool fullscreen = false;
    bool fullscreenByHost = false;      // made full screen by moving and sizing the window itself
    SDL_Rect windowed{};                // where the window was before that
    bool capsLockShown = false;
    SDL_Scancode lastKey = SDL_SCANCODE_UNKNOWN;  // the key whose text input comes next
    Uint16 lastKeyMod = 0;
};

namespace {

[[noreturn]] void cannotOpen(const char* reason) {
    std::fprintf(stderr, "camsim: cannot open a window: %s\n", reason);
    std::exit(1);
}

// Whether SDL_VIDEODRIVER (one name or a comma-separated list) names the driver.
bool driverNamed(const char* driver) {
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if (!named) return false;
    const std::size_t length = std::strlen(driver);
    for (const char* at = named; *at;) {
        const char* end = std::strchr(at, ',');
        const std::size_t n = end ? static_cast<std::size_t>(end - at) : std::strlen(at);
        if (n == length && SDL_strncasecmp(at, driver, n) == 0) return true;
        if (!end) break;
        at = end + 1;
    }
    return false;
}

// Without DISPLAY or WAYLAND_DISPLAY SDL falls back to drivers that show nothing.
void refuseInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || driverNamed(driver)) return;
    if (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) {
        char reason[200];
        std::snprintf(reason, sizeof reason,
                      "no display (neither DISPLAY nor WAYLAND_DISPLAY leads to one; SDL offers only its "
                      "invisible \"%s\" driver)", driver);
        cannotOpen(reason);
    }
}

bool containsAny(const char* text, const char* const* words, int n) {
    for (int i = 0; i < n; ++i)
        if (std::strstr(text, words[i])) return true;
    return false;
}

// Whether SDL's renderer draws on graphics hardware: a trial renderer on a hidden window, and
// for OpenGL the name of the implementation (Mesa's software ones say so in it). A Linux machine
// without a graphics device node has none, and the trial (llvmpipe: some 170 ms) is skipped.
bool hardwareRenderer() {
#ifdef __linux__
    if (access("/dev/dri", F_OK) != 0 && access("/dev/nvidiactl", F_OK) != 0) return false;
#endif
    SDL_Window* trial = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!trial) return false;
    bool hardware = false;
    if (SDL_Renderer* renderer = SDL_CreateRenderer(trial, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") != 0) {
            hardware = true;
            if (std::strncmp(info.name, "opengl", 6) == 0) {
                using GetString = const unsigned char* (*)(unsigned);
                const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
                const auto* name = getString ? reinterpret_cast<const char*>(getString(0x1F01)) : nullptr;  // GL_RENDERER
                static const char* const software[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"};
                hardware = name && !containsAny(name, software, 4);
            }
        }
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(trial);
    return hardware;
}

// CAMSIM_RENDERER=software or accelerated forces a way; otherwise the renderer where it is
// hardware, and the processor elsewhere.
bool useRenderer() {
    if (const char* forced = SDL_getenv("CAMSIM_RENDERER"); forced && *forced) {
        if (SDL_strcasecmp(forced, "software") == 0) return false;
        if (SDL_strcasecmp(forced, "accelerated") == 0) return true;
        std::fprintf(stderr, "camsim: CAMSIM_RENDERER is \"software\" or \"accelerated\", not \"%s\"; choosing itself\n",
                     forced);
    }
    return hardwareRenderer();
}

bool openRenderer(HostContext& host) {
    auto gpu = std::make_unique<RendererPath>();
    gpu->renderer = SDL_CreateRenderer(host.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!gpu->renderer) return false;
    gpu->page = SDL_CreateTexture(gpu->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                  SCREEN_HEIGHT);
    if (!gpu->page) {
        SDL_DestroyRenderer(gpu->renderer);
        return false;
    }
    SDL_SetTextureScaleMode(gpu->page, SDL_ScaleModeNearest);
    host.gpu = std::move(gpu);
    return true;
}

void openWindow(HostContext& host) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) cannotOpen(SDL_GetError());
    refuseInvisibleDriver();
    // The processor's way draws into the window's surface itself, not a texture drawn by OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool renderer = useRenderer();
    host.window = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                   SDL_WINDOW_RESIZABLE);
    if (!host.window) cannotOpen(SDL_GetError());
    if (!(renderer && openRenderer(host)) && !SDL_GetWindowSurface(host.window)) cannotOpen(SDL_GetError());
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(host.window), &mode) == 0 && mode.refresh_rate > 0)
        host.refreshSeconds = 1.0 / mode.refresh_rate;
    SDL_StartTextInput();
    host.nextRefresh = SDL_GetPerformanceCounter();
}

std::uint32_t mapColour(const SDL_PixelFormat* format, int code) {
    const std::uint32_t rgb = paletteCodeToRgb(code);
    return SDL_MapRGB(format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// The processor's way: the changed rows scaled into the surface, and only they sent on.
void renderSurface(HostContext& host, bool everything) {
    SDL_Surface* surface = SDL_GetWindowSurface(host.window);
    if (!surface) return;
    if (surface != host.lastSurface) everything = true;
    host.lastSurface = surface;
    SDL_Surface* target = surface;
    if (surface->format->BytesPerPixel != 4) {
        if (!host.shadow || host.shadow->w != surface->w || host.shadow->h != surface->h) {
            if (host.shadow) SDL_FreeSurface(host.shadow);
            host.shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
            if (!host.shadow) return;
            everything = true;
        }
        target = host.shadow;
    }
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = mapColour(target->format, host.presentedPalette[i]);
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    scalePage(host.scaler, host.presented, colours, SDL_MapRGB(target->format, 0, 0, 0),
              static_cast<std::uint8_t*>(target->pixels), target->pitch, target->w, target->h, everything,
              host.changed);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (host.changed.empty()) return;
    host.updates.clear();
    for (const PixelRect& r : host.changed) host.updates.push_back({r.x, r.y, r.w, r.h});
    if (target != surface)
        for (SDL_Rect& r : host.updates) SDL_BlitSurface(host.shadow, &r, surface, &r);
    SDL_UpdateWindowSurfaceRects(host.window, host.updates.data(), static_cast<int>(host.updates.size()));
}

// The renderer's way: the page enlarged by the whole factor that reaches the picture's size, then
// shrunk linearly into the letterboxed rectangle.
void renderGpu(HostContext& host) {
    RendererPath& gpu = *host.gpu;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(gpu.renderer, &width, &height) != 0) return;
    const PixelRect p = letterbox(width, height);
    const int factor = std::max({1, (p.w + SCREEN_WIDTH - 1) / SCREEN_WIDTH, (p.h + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT});
    if (factor != gpu.factor || !gpu.enlarged) {
        if (gpu.enlarged) SDL_DestroyTexture(gpu.enlarged);
        gpu.enlarged = SDL_CreateTexture(gpu.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         SCREEN_WIDTH * factor, SCREEN_HEIGHT * factor);
        if (!gpu.enlarged) return;
        SDL_SetTextureScaleMode(gpu.enlarged, SDL_ScaleModeLinear);
        gpu.factor = factor;
    }
    pageToArgb(host.presentedPage, host.presentedPalette, gpu.argb);
    SDL_UpdateTexture(gpu.page, nullptr, gpu.argb, SCREEN_WIDTH * 4);
    SDL_SetRenderTarget(gpu.renderer, gpu.enlarged);
    SDL_RenderCopy(gpu.renderer, gpu.page, nullptr, nullptr);
    SDL_SetRenderTarget(gpu.renderer, nullptr);
    SDL_SetRenderDrawColor(gpu.renderer, 0, 0, 0, 255);
    SDL_RenderClear(gpu.renderer);
    const SDL_Rect to{p.x, p.y, p.w, p.h};
    SDL_RenderCopy(gpu.renderer, gpu.enlarged, nullptr, &to);
    SDL_RenderPresent(gpu.renderer);
}

bool minimised(const HostContext& host) {
    return (SDL_GetWindowFlags(host.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void render(HostContext& host) {
    if (!host.pageUploaded || minimised(host)) return;
    const bool everything = host.needsRedraw;
    host.needsRedraw = false;
    if (host.gpu)
        renderGpu(host);
    else
        renderSurface(host, everything);
}

// Sleeps until the next refresh: the refreshes keep a fixed interval from one another, so that
// the time spent drawing and the sleep's own lateness do not slow the rate.
void waitForRefresh(HostContext& host) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const auto interval = static_cast<std::uint64_t>(host.refreshSeconds * static_cast<double>(frequency));
    std::uint64_t now = SDL_GetPerformanceCounter();
    host.nextRefresh += interval;
    if (now >= host.nextRefresh + interval) {  // more than a refresh late: start afresh from now
        host.nextRefresh = now;
        return;
    }
    while (now < host.nextRefresh) {
        SDL_Delay(static_cast<Uint32>(std::max<std::uint64_t>(1, (host.nextRefresh - now) * 1000 / frequency)));
        now = SDL_GetPerformanceCounter();
    }
}

void toggleFullscreen(HostContext& host) {
    host.fullscreen = !host.fullscreen;
    if (host.fullscreen) {
        host.fullscreenByHost = !managerMakesFullScreen(host.window);
        if (host.fullscreenByHost) {
            SDL_GetWindowPosition(host.window, &host.windowed.x, &host.windowed.y);
            SDL_GetWindowSize(host.window, &host.windowed.w, &host.windowed.h);
            SDL_Rect screen;
            if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(host.window), &screen) == 0) {
                SDL_SetWindowPosition(host.window, screen.x, screen.y);
                SDL_SetWindowSize(host.window, screen.w, screen.h);
                SDL_RaiseWindow(host.window);
            }
        } else {
            SDL_SetWindowFullscreen(host.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else if (host.fullscreenByHost) {
        SDL_SetWindowSize(host.window, host.windowed.w, host.windowed.h);
        SDL_SetWindowPosition(host.window, host.windowed.x, host.windowed.y);
    } else {
        SDL_SetWindowFullscreen(host.window, 0);
    }
    host.needsRedraw = true;
}

// Without Num Lock the keypad's digits are the arrows and editing keys, as on the PC keyboard.
SDL_Keycode keypadAsEditingKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return key;
    }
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
    host.lastKey = e.keysym.scancode;
    host.lastKeyMod = e.keysym.mod;
    const SDL_Keycode key = e.keysym.sym;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT)) {
        if (!e.repeat) toggleFullscreen(host);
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
    const bool numLock = (e.keysym.mod & KMOD_NUM) != 0;
    if (const std::uint8_t code = numLock ? scanCodeOf(key) : scanCodeOf(keypadAsEditingKey(key)))
        pushKey(queue, scanCodeKey(code));
}

// Typed text as code-page-866 bytes. A single letter of another alphabet becomes what the key
// that typed it gives on the US layout: the program reads only Latin letters.
void textInput(HostContext& host, KeyQueue& queue, const char* utf8) {
    const std::size_t n = SDL_strlen(utf8);
    std::size_t at = 0;
    decodeUtf8(utf8, n, at);
    const bool single = at == n;
    at = 0;
    while (at < n) {
        char32_t c = decodeUtf8(utf8, n, at);
        if (single) c = programCharacter(c, host.lastKey, host.lastKeyMod);
        const int byte = unicodeToCp866(c);
        if (byte >= 0x20 && byte != 0x7F) pushKey(queue, characterKey(static_cast<std::uint8_t>(byte)));
    }
    host.lastKey = SDL_SCANCODE_UNKNOWN;
}

// The keys are case-sensitive, so the title says when Caps Lock is on.
void showCapsLock(HostContext& host) {
    const bool on = (SDL_GetModState() & KMOD_CAPS) != 0;
    if (on == host.capsLockShown) return;
    host.capsLockShown = on;
    SDL_SetWindowTitle(host.window, on ? WINDOW_TITLE_CAPS : WINDOW_TITLE);
}

}  // namespace

void hostPresent(HostContext& host, const std::uint8_t* page, const std::uint8_t* palette) {
    // The screens redraw the same picture on every pass: only a changed one is drawn.
    const bool same = host.pageUploaded && std::memcmp(host.presentedPage, page, sizeof host.presentedPage) == 0 &&
                      std::memcmp(host.presentedPalette, palette, sizeof host.presentedPalette) == 0;
    if (!same) {
        std::memcpy(host.presentedPage, page, sizeof host.presentedPage);
        unpackPage(page, host.presented);
        std::memcpy(host.presentedPalette, palette, sizeof host.presentedPalette);
        host.pageUploaded = true;
    }
    if (!same || host.needsRedraw) render(host);
    waitForRefresh(host);
}

void hostPollKeys(HostContext& host, KeyQueue& queue, bool presented) {
    if (!presented) {
        // Nothing new to show: redraw only a resized or exposed window, and pace the poll.
        if (host.needsRedraw) render(host);
        waitForRefresh(host);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: hostEnd(host, 0);
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED: host.needsRedraw = true; break;
            default: break;
            }
            break;
        case SDL_KEYDOWN: keyDown(host, queue, e.key); break;
        case SDL_TEXTINPUT: textInput(host, queue, e.text.text); break;
        default: break;
        }
    }
    showCapsLock(host);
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
    if (host.gpu) {
        if (host.gpu->enlarged) SDL_DestroyTexture(host.gpu->enlarged);
        SDL_DestroyTexture(host.gpu->page);
        SDL_DestroyRenderer(host.gpu->renderer);
    }
    if (host.shadow) SDL_FreeSurface(host.shadow);
    if (host.window) SDL_DestroyWindow(host.window);
    SDL_Quit();
    std::exit(status);
}

int main(int argc, char** argv) {
    setUpMessages();
    const CommandLineResult command = readCommandLine(argc, argv, stdout, stderr);
    if (!command.goOn) return command.status;
    auto host = std::make_unique<HostContext>();
    openWindow(*host);
    auto display = std::make_unique<Display>();
    display->host = host.get();
    ProgramHooks hooks;
    hooks.afterStartUp = [&command](SimState& s) { applyStartValues(s, command.startValues); };
    runSimulation(*display, hooks);
}
