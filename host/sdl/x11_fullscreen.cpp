// Kept apart from the program's headers: the X library's names (Display, Window) clash with them.
#include "host/sdl/x11_fullscreen.h"

#include <SDL_loadso.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <vector>

namespace {

// The few functions needed, from the library SDL itself loads: the program needs no X to link.
struct XLibrary {
    // Declared first, so it is set before the constructor's body looks functions up in it.
    void* handle = SDL_LoadObject("libX11.so.6");
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**) = nullptr;
    int (*free)(void*) = nullptr;

    XLibrary() {
        if (!handle) return;
        internAtom = reinterpret_cast<decltype(internAtom)>(SDL_LoadFunction(handle, "XInternAtom"));
        getWindowProperty = reinterpret_cast<decltype(getWindowProperty)>(SDL_LoadFunction(handle, "XGetWindowProperty"));
        free = reinterpret_cast<decltype(free)>(SDL_LoadFunction(handle, "XFree"));
    }
    // Runs when managerMakesFullScreen returns, so each call loads the library and lets it go
    // again.
    ~XLibrary() {
        if (handle) SDL_UnloadObject(handle);
    }
    XLibrary(const XLibrary&) = delete;
    XLibrary& operator=(const XLibrary&) = delete;
    // All three or nothing: rootProperty calls them without testing them again.
    bool usable() const { return internAtom && getWindowProperty && free; }
};

// A root window property of 32-bit items (windows, atoms); empty when it is not set.
std::vector<unsigned long> rootProperty(const XLibrary& x, Display* display, const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // The first False leaves the property in place after reading; the one before it, in
    // internAtom, creates a missing atom, so the name always yields one to ask for.
    if (x.getWindowProperty(display, DefaultRootWindow(display), x.internAtom(display, name, False), 0, 4096, False,
                            type, &actualType, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // An array of C longs, whatever their width, although format says 32.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data) x.free(data);
    return values;
}

}  // namespace

// Answers true wherever X11 cannot be asked, and false only after a root property was found
// missing or without the atom.
bool managerMakesFullScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    const XLibrary x;
    if (!x.usable()) return true;
    Display* display = info.info.x11.display;
    // A window manager that follows the EWMH convention sets this property on the root window;
    // without it the list of supported atoms is not consulted.
    if (rootProperty(x, display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) return false;
    const std::vector<unsigned long> supported = rootProperty(x, display, "_NET_SUPPORTED", XA_ATOM);
    const Atom fullscreen = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // An unset list is empty, so the search ends at once and the answer is false.
    return std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
}
