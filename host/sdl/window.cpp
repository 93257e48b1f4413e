#include "host/sdl/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef __linux__
#include <unistd.h>
#endif

#include "display/cp866.h"
#include "host/sdl/host_context.h"
#include "host/sdl/x11.h"
#include "messages/messages.h"
#include "report/utf8.h"
#include "screens/screen_texts.h"

namespace {

[[noreturn]] void cannotOpen(const char* reason) {
    std::fprintf(stderr, "camsim: %s\n", formatted(_("cannot open a window: %s"), reason).c_str());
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

// Without DISPLAY or WAYLAND_DISPLAY SDL falls back to drivers that show nothing: the reason to
// refuse the driver it chose, or empty.
std::string invisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || driverNamed(driver)) return {};
    if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) return {};
    return formatted(_("no display (neither DISPLAY nor WAYLAND_DISPLAY leads to one; SDL offers only its "
                       "invisible \"%s\" driver)"),
                     driver);
}

// The lines that the libraries under SDL print while it starts (Wayland's "XDG_RUNTIME_DIR is
// invalid or not set"), held in a file of their own, so that camsim's own line comes first.
struct HeldLines {
    int standardError = -1;
    std::FILE* lines = nullptr;
};

HeldLines holdLibraryLines() {
    HeldLines held;
#ifdef __linux__
    std::fflush(stderr);
    held.lines = std::tmpfile();
    held.standardError = held.lines != nullptr ? dup(2) : -1;
    if (held.standardError >= 0) dup2(fileno(held.lines), 2);
#endif
    return held;
}

// Gives standard error back, and prints the held lines after camsim's reason not to go on, if any.
void releaseLibraryLines(HeldLines& held, const std::string& reason) {
#ifdef __linux__
    std::fflush(stderr);
    if (held.standardError >= 0) {
        dup2(held.standardError, 2);
        close(held.standardError);
    }
#endif
    if (!reason.empty()) std::fprintf(stderr, "camsim: %s\n", formatted(_("cannot open a window: %s"), reason.c_str()).c_str());
    if (held.lines == nullptr) return;
    std::rewind(held.lines);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, held.lines)) > 0;) std::fwrite(buffer, 1, n, stderr);
    std::fclose(held.lines);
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
        std::fprintf(stderr, "camsim: %s\n",
                     formatted(_("CAMSIM_RENDERER must be \"software\" or \"accelerated\", not \"%s\"; the program "
                                 "chooses as when it is unset"),
                               forced)
                         .c_str());
    }
    return hardwareRenderer();
}

}  // namespace

void openWindow(HostContext& host) {
    // SDL would turn SIGINT and SIGTERM into a quit event, and camsim would end with status 0 as
    // if "q" was pressed; the host catches them itself and ends by them (sdl_host.cpp).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    HeldLines held = holdLibraryLines();
    const std::string reason = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 ? SDL_GetError() : invisibleDriver();
    releaseLibraryLines(held, reason);
    if (!reason.empty()) std::exit(1);
    // The processor's way draws into the window's surface itself, not a texture drawn by OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool renderer = useRenderer();
    host.window = SDL_CreateWindow(host.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                   SDL_WINDOW_RESIZABLE);
    if (!host.window) cannotOpen(SDL_GetError());
    setLegacyWindowName(host.window, host.title.c_str());
    if (!(renderer && openRenderer(host.presenter, host.window)) && !SDL_GetWindowSurface(host.window))
        cannotOpen(SDL_GetError());
    startPacing(host.pacer, host.window);
    SDL_StartTextInput();
}

std::string windowTitle(const Display& d) {
    std::string title;
    for (const char byte : screenTexts(d).name) {
        char bytes[3];
        title.append(bytes, encodeUtf8(CP866_TO_UNICODE[static_cast<unsigned char>(byte)], bytes));
    }
    return title;
}

void setWindowTitle(SDL_Window* window, const std::string& title, bool capsLock) {
    // A hyphen, not a dash: SDL 2.26 leaves _NET_WM_NAME, the name window managers show, unchanged
    // for a title with an em dash.
    const std::string shown = capsLock ? title + " - Caps Lock" : title;
    SDL_SetWindowTitle(window, shown.c_str());
    setLegacyWindowName(window, shown.c_str());
}

void closeWindow(HostContext& host) {
    closePresenter(host.presenter);
    if (host.window) SDL_DestroyWindow(host.window);
    SDL_Quit();
}
