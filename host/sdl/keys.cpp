/*
 * Keys reach the program's queue by two routes: keys with names at the key press, characters when
 * SDL delivers their text. The key press leaves its scan code and modifiers in the host's keyboard
 * record, where the text that follows finds them.
 */
#include "host/sdl/keys.h"

#include <SDL.h>

#include "display/cp866.h"
#include "host/sdl/host_context.h"
#include "host/sdl/keymap.h"
#include "host/sdl/window.h"

void keyDown(HostContext& host, KeyQueue& queue, const SDL_KeyboardEvent& e) {
    host.keyboard.lastKey = e.keysym.scancode;
    host.keyboard.lastKeyMod = e.keysym.mod;
    const SDL_Keycode key = e.keysym.sym;
    // Returning here keeps Enter from the program; a held key's repeats are swallowed too, without
    // switching again.
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT)) {
        if (!e.repeat) toggleFullScreen(host);
        return;
    }
    NamedKey named;
    if (namedKeyOfSdl(key, e.keysym.mod, named)) pushKey(queue, keyOf(named));
}

// A single letter of another alphabet becomes what the key that typed it gives on the US
// layout; longer text (from an input method) stays as it is.
void textInput(HostContext& host, KeyQueue& queue, const char* utf8) {
    const std::size_t n = SDL_strlen(utf8);
    char32_t only = 0;
    const bool single = singleCharacter(std::string_view(utf8, n), only);
    std::size_t at = 0;
    while (at < n) {
        char32_t c = decodeUtf8(utf8, n, at);
        if (single) c = programCharacterOfSdl(c, host.keyboard.lastKey, host.keyboard.lastKeyMod);
        Key typed;
        if (characterKeyOf(c, typed)) pushKey(queue, typed);
    }
    // Forgotten after use, so that text arriving without a key press is not mapped by an old key.
    host.keyboard.lastKey = SDL_SCANCODE_UNKNOWN;
}

void showCapsLock(HostContext& host) {
    const bool on = (SDL_GetModState() & KMOD_CAPS) != 0;
    if (on == host.keyboard.capsLockShown) return;
    host.keyboard.capsLockShown = on;
    setWindowTitle(host.window, host.title, on);
    showCapsLockNotice(host.presenter, on);
}
