#include "host/sdl/keymap.h"

static_assert(SDL_SCANCODE_A == USAGE_A && SDL_SCANCODE_1 == USAGE_1 && SDL_SCANCODE_0 == USAGE_0 &&
                  SDL_SCANCODE_SPACE == 44 && SDL_SCANCODE_SLASH == 56 && SDL_SCANCODE_NONUSBACKSLASH == 100 &&
                  SDL_SCANCODE_RETURN == 40 && SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_UP == 82,
              "SDL's scan codes are USB HID usages");

namespace {

// The key that gives an SDL key code: SDL codes the keys without a character by their scan code,
// and these few by their control character. 0 for a key that types a character.
int usageOfKeycode(SDL_Keycode key) {
    if (key & SDLK_SCANCODE_MASK) return key & ~SDLK_SCANCODE_MASK;
    switch (key) {
    case SDLK_RETURN: return SDL_SCANCODE_RETURN;
    case SDLK_ESCAPE: return SDL_SCANCODE_ESCAPE;
    case SDLK_BACKSPACE: return SDL_SCANCODE_BACKSPACE;
    case SDLK_TAB: return SDL_SCANCODE_TAB;
    case SDLK_DELETE: return SDL_SCANCODE_DELETE;
    default: return 0;
    }
}

// The keypad's Enter is Enter; without Num Lock its digits are the arrows and editing keys.
int keypadAsMainKey(int key, bool numLock) {
    if (key == SDL_SCANCODE_KP_ENTER) return SDL_SCANCODE_RETURN;
    if (numLock) return key;
    switch (key) {
    case SDL_SCANCODE_KP_8: return SDL_SCANCODE_UP;
    case SDL_SCANCODE_KP_2: return SDL_SCANCODE_DOWN;
    case SDL_SCANCODE_KP_4: return SDL_SCANCODE_LEFT;
    case SDL_SCANCODE_KP_6: return SDL_SCANCODE_RIGHT;
    case SDL_SCANCODE_KP_7: return SDL_SCANCODE_HOME;
    case SDL_SCANCODE_KP_1: return SDL_SCANCODE_END;
    case SDL_SCANCODE_KP_9: return SDL_SCANCODE_PAGEUP;
    case SDL_SCANCODE_KP_3: return SDL_SCANCODE_PAGEDOWN;
    case SDL_SCANCODE_KP_0: return SDL_SCANCODE_INSERT;
    case SDL_SCANCODE_KP_PERIOD: return SDL_SCANCODE_DELETE;
    default: return key;
    }
}

}  // namespace

bool namedKeyOfSdl(SDL_Keycode key, Uint16 mod, NamedKey& named) {
    const int usage = keypadAsMainKey(usageOfKeycode(key), (mod & KMOD_NUM) != 0);
    for (const NamedKeyRow& row : NAMED_KEYS)
        if (row.usage == usage) {
            named = row.named;
            return true;
        }
    return false;
}

char32_t programCharacterOfSdl(char32_t typed, SDL_Scancode scancode, Uint16 mod) {
    return programCharacter(typed, scancode, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CAPS) != 0);
}
