// Kept apart from the program's headers: the X library's names (Display, Window) clash with them.
#include "host/sdl/x11.h"

#include <SDL_loadso.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace {

// The few functions needed, from the library SDL itself loads: the program needs no X to link.
struct XLibrary {
    // Null when the library cannot be loaded; the pointers below then stay null and usable() is
    // false.
    void* handle = SDL_LoadObject("libX11.so.6");
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**) = nullptr;
    int (*free)(void*) = nullptr;
    int (*utf8TextListToTextProperty)(Display*, char**, int, XICCEncodingStyle, XTextProperty*) = nullptr;
    void (*setWMName)(Display*, Window, XTextProperty*) = nullptr;

    // SDL_LoadFunction gives null for a name it does not find, so the pointers are tested before
    // use: three in usable(), the two for the title in setLegacyWindowName.
    XLibrary() {
        if (!handle) return;
        internAtom = reinterpret_cast<decltype(internAtom)>(SDL_LoadFunction(handle, "XInternAtom"));
        getWindowProperty = reinterpret_cast<decltype(getWindowProperty)>(SDL_LoadFunction(handle, "XGetWindowProperty"));
        free = reinterpret_cast<decltype(free)>(SDL_LoadFunction(handle, "XFree"));
        utf8TextListToTextProperty = reinterpret_cast<decltype(utf8TextListToTextProperty)>(
            SDL_LoadFunction(handle, "Xutf8TextListToTextProperty"));
        setWMName = reinterpret_cast<decltype(setWMName)>(SDL_LoadFunction(handle, "XSetWMName"));
    }
    ~XLibrary() {
        if (handle) SDL_UnloadObject(handle);
    }
    // A copy would unload the same handle a second time.
    XLibrary(const XLibrary&) = delete;
    XLibrary& operator=(const XLibrary&) = delete;
    // Leaves out the two title functions, so the full-screen question can be answered without
    // them.
    bool usable() const { return internAtom && getWindowProperty && free; }
};

// The window's X display and window; false outside X11.
bool x11Window(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    // SDL reads the version before it fills the structure, so it has to be set ahead of the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

// A root window property of 32-bit items (windows, atoms); empty when it is not set.
std::vector<unsigned long> rootProperty(const XLibrary& x, Display* display, const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // The length counts 32-bit units, so at most 4096 items are read. An unset property succeeds
    // with format 0, and one of another type brings no items: both give an empty vector.
    if (x.getWindowProperty(display, DefaultRootWindow(display), x.internAtom(display, name, False), 0, 4096, False,
                            type, &actualType, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands out 32-bit items as C longs, 8 bytes each on 64-bit Linux; a 32-bit element
        // type would split them.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    // Outside the condition, since Xlib can allocate data for a property that fails the format
    // test.
    if (data) x.free(data);
    return values;
}

}  // namespace

bool managerMakesFullScreen(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11Window(window, display, xwindow)) return true;
    const XLibrary x;
    if (!x.usable()) return true;
    if (rootProperty(x, display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) return false;
    const std::vector<unsigned long> supported = rootProperty(x, display, "_NET_SUPPORTED", XA_ATOM);
    const Atom fullscreen = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    return std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
}

void setLegacyWindowName(SDL_Window* window, const char* title) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11Window(window, display, xwindow)) return;
    const XLibrary x;
    if (!x.usable() || !x.utf8TextListToTextProperty || !x.setWMName) return;
    char* list[] = {const_cast<char*>(title)};
    XTextProperty name{};
    // A positive result counts characters that could not be converted; WM_NAME then stays as SDL
    // wrote it. SDL_SetWindowTitle writes WM_NAME too, so this has to follow it, as in
    // setWindowTitle.
    if (x.utf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &name) == Success) x.setWMName(display, xwindow, &name);
    // Freed after a partial conversion as well; XSetWMName has already passed the bytes on.
    if (name.value) x.free(name.value);
}
