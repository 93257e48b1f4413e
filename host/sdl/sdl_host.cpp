// The desktop host: an SDL2 window showing the shown page at 4:3, the keyboard, the clock.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "app/command_line.h"
#include "app/frame_loop.h"
#include "display/cp866.h"
#include "display/host.h"

// Blends are taken in sixteenths: finer steps would not show.
constexpr int BLEND_STEPS = 16;

// One output pixel along an axis of the scaled picture: a blend of two source pixels.
struct Tap {
    int from;
    int to;
    int weight;  // of `to`, 0 … BLEND_STEPS; `to` is `from` when it is 0
};

// The picture is scaled on the processor straight into the window's own surface: a software
// OpenGL (llvmpipe under Xvfb) costs many times more for the same two passes.
struct HostContext {
    SDL_Window* window = nullptr;
    SDL_Surface* shadow = nullptr;     // 32-bit stand-in for a window surface of another depth
    std::uint8_t presented[SCREEN_WIDTH * SCREEN_HEIGHT];  // the page on the screen, and its palette
    std::uint8_t presentedPalette[16];
    bool pageUploaded = false;
    bool needsRedraw = false;          // the window was exposed or resized
    double refreshSeconds = 1.0 / 60.0;
    std::uint64_t nextRefresh = 0;     // performance-counter ticks
    bool fullscreen = false;
    SDL_Rect target{};                 // where the picture lies in the window; the taps below fit it
    std::vector<Tap> columns, rows;
    std::vector<std::uint32_t> lines[2];  // two source rows scaled across, for the blended rows
    int lineRow[2] = {-1, -1};
    std::uint32_t blends[BLEND_STEPS + 1][16][16];  // colour a blended with colour b, by weight of b
};

namespace {

[[noreturn]] void cannotOpen(const char* reason) {
    std::fprintf(stderr, "camsim: cannot open a window: %s\n", reason);
    std::exit(1);
}

void openWindow(HostContext& host) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) cannotOpen(SDL_GetError());
    // The window's surface itself (shared memory under X11), not a texture drawn by OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    host.window = SDL_CreateWindow("РАСЧЕТ КУЛАЧКА", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                   SDL_WINDOW_RESIZABLE);
    if (!host.window) cannotOpen(SDL_GetError());
    if (!SDL_GetWindowSurface(host.window)) cannotOpen(SDL_GetError());
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(host.window), &mode) == 0 && mode.refresh_rate > 0)
        host.refreshSeconds = 1.0 / mode.refresh_rate;
    SDL_StartTextInput();
    host.nextRefresh = SDL_GetPerformanceCounter();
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

// Sharp scaling of `source` pixels to `target`: the picture enlarged by the whole factor that
// reaches at least the target, then shrunk linearly. Only pixels at the seams of two source
// pixels blend; all others keep their colour.
std::vector<Tap> sharpTaps(int source, int target) {
    const int k = (target + source - 1) / source;
    const int enlarged = source * k;
    std::vector<Tap> taps(target);
    for (int i = 0; i < target; ++i) {
        const double at = (i + 0.5) * enlarged / target - 0.5;  // in the enlarged picture
        const double first = std::floor(at);
        const int a = std::max(0, std::min(enlarged - 1, static_cast<int>(first)));
        const int b = std::min(enlarged - 1, a + 1);
        Tap& t = taps[i];
        t.from = a / k;
        t.to = b / k;
        t.weight = t.from == t.to || at < 0 ? 0 : static_cast<int>(std::lround((at - first) * BLEND_STEPS));
        if (t.weight == 0) t.to = t.from;
        if (t.weight == BLEND_STEPS) {
            t.from = t.to;
            t.weight = 0;
        }
    }
    return taps;
}

// a·(16 − w) + b·w over 16 in each byte: channels in any order.
void blendBytes(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, int w, std::size_t n) {
    const auto wa = static_cast<std::uint16_t>(BLEND_STEPS - w);
    const auto wb = static_cast<std::uint16_t>(w);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((a[i] * wa + b[i] * wb) / BLEND_STEPS);
}

void makeBlends(HostContext& host, const std::uint32_t* colours) {
    for (int w = 0; w <= BLEND_STEPS; ++w)
        for (int a = 0; a < 16; ++a)
            for (int b = 0; b < 16; ++b)
                blendBytes(reinterpret_cast<std::uint8_t*>(&host.blends[w][a][b]),
                           reinterpret_cast<const std::uint8_t*>(&colours[a]),
                           reinterpret_cast<const std::uint8_t*>(&colours[b]), w, 4);
}

// Source row `y` scaled across, kept while the rows below are blended with it.
const std::uint32_t* scaledLine(HostContext& host, int y) {
    for (int i = 0; i < 2; ++i)
        if (host.lineRow[i] == y) return host.lines[i].data();
    const int slot = host.lineRow[0] < host.lineRow[1] ? 0 : 1;  // rows come in order: drop the older
    host.lineRow[slot] = y;
    std::uint32_t* out = host.lines[slot].data();
    const std::uint8_t* in = host.presented + y * SCREEN_WIDTH;
    for (std::size_t x = 0; x < host.columns.size(); ++x) {
        const Tap& t = host.columns[x];
        out[x] = host.blends[t.weight][in[t.from] & 15][in[t.to] & 15];
    }
    return out;
}

void fitTo(HostContext& host, int width, int height) {
    const SDL_Rect target = letterbox(width, height);
    if (target.w == host.target.w && target.h == host.target.h && target.x == host.target.x &&
        target.y == host.target.y && !host.columns.empty())
        return;
    host.target = target;
    host.columns = sharpTaps(SCREEN_WIDTH, target.w);
    host.rows = sharpTaps(SCREEN_HEIGHT, target.h);
    for (auto& line : host.lines) line.assign(target.w, 0);
}

// The presented page, scaled into a 32-bit surface with black bars beside it.
void scaleInto(HostContext& host, SDL_Surface* surface) {
    fitTo(host, surface->w, surface->h);
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = paletteCodeToRgb(host.presentedPalette[i]);
        colours[i] = SDL_MapRGB(surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
    }
    makeBlends(host, colours);
    // The black bars: above, below, left and right of the picture.
    const SDL_Rect& p = host.target;
    const SDL_Rect bars[4] = {{0, 0, surface->w, p.y},
                              {0, p.y + p.h, surface->w, surface->h - p.y - p.h},
                              {0, p.y, p.x, p.h},
                              {p.x + p.w, p.y, surface->w - p.x - p.w, p.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, 0, 0, 0));
    if (host.target.w <= 0 || host.target.h <= 0) return;
    host.lineRow[0] = host.lineRow[1] = -1;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    const std::size_t rowBytes = host.columns.size() * 4;
    for (int y = 0; y < host.target.h; ++y) {
        const Tap& t = host.rows[y];
        auto* out = reinterpret_cast<std::uint32_t*>(base + (host.target.y + y) * surface->pitch) + host.target.x;
        const std::uint32_t* a = scaledLine(host, t.from);
        if (t.weight == 0) {
            std::memcpy(out, a, rowBytes);
            continue;
        }
        const std::uint32_t* b = scaledLine(host, t.to);
        blendBytes(reinterpret_cast<std::uint8_t*>(out), reinterpret_cast<const std::uint8_t*>(a),
                   reinterpret_cast<const std::uint8_t*>(b), t.weight, rowBytes);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void render(HostContext& host) {
    SDL_Surface* surface = SDL_GetWindowSurface(host.window);
    if (!surface) return;
    if (surface->format->BytesPerPixel == 4) {
        scaleInto(host, surface);
    } else {
        if (!host.shadow || host.shadow->w != surface->w || host.shadow->h != surface->h) {
            if (host.shadow) SDL_FreeSurface(host.shadow);
            host.shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
            if (!host.shadow) return;
        }
        scaleInto(host, host.shadow);
        SDL_BlitSurface(host.shadow, nullptr, surface, nullptr);
    }
    SDL_UpdateWindowSurface(host.window);
}

bool minimised(const HostContext& host) {
    return (SDL_GetWindowFlags(host.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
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

void presentWindow(HostContext& host) {
    if (!minimised(host)) {
        host.needsRedraw = false;
        render(host);
    }
    waitForRefresh(host);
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
    const bool numLock = (e.keysym.mod & KMOD_NUM) != 0;
    if (const std::uint8_t code = numLock ? scanCodeOf(key) : scanCodeOf(keypadAsEditingKey(key)))
        pushKey(queue, scanCodeKey(code));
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
    host.pageUploaded = true;
    presentWindow(host);
}

void hostPollKeys(HostContext& host, KeyQueue& queue, bool presented) {
    if (!presented) {
        // Nothing new to show: redraw only a resized or exposed window, and pace the poll.
        if (host.needsRedraw && host.pageUploaded && !minimised(host)) render(host);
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
    if (host.shadow) SDL_FreeSurface(host.shadow);
    if (host.window) SDL_DestroyWindow(host.window);
    SDL_Quit();
    std::exit(status);
}

int main(int argc, char** argv) {
    const CommandLineResult command = readCommandLine(argc, argv, stdout, stderr);
    if (!command.goOn) return command.status;
    auto host = std::make_unique<HostContext>();
    openWindow(*host);
    auto display = std::make_unique<Display>();
    display->host = host.get();
    runSimulation(*display);
}
