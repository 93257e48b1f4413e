/*
 * Translates SDL's key codes, scan codes and modifier bits into the program's named keys and
 * characters. Keys with a name go through one switch, after the keypad has been reduced to the
 * keys it stands for; typed characters go to the shared layout rule with Shift and Caps Lock as
 * plain flags. No state is kept.
 */
#include "host/sdl/keymap.h"

// Scan codes are handed to programCharacter unconverted, so a differing number would pick the
// wrong key; these samples stop the build instead.
static_assert(SDL_SCANCODE_A == USAGE_A && SDL_SCANCODE_1 == USAGE_1 && SDL_SCANCODE_0 == USAGE_0 &&
                  SDL_SCANCODE_SPACE == 44 && SDL_SCANCODE_SLASH == 56 && SDL_SCANCODE_NONUSBACKSLASH == 100,
              "SDL's scan codes are USB HID usages");

namespace {

// Without Num Lock the keypad's digits are the arrows and editing keys.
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

}  // namespace

bool namedKeyOfSdl(SDL_Keycode key, Uint16 mod, NamedKey& named) {
    // With Num Lock on, a keypad 8 matches no case below and gives false, which leaves the digit
    // to text input.
    if (!(mod & KMOD_NUM)) key = keypadAsEditingKey(key);
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: named = NamedKey::enter; return true;
    case SDLK_ESCAPE: named = NamedKey::escape; return true;
    case SDLK_BACKSPACE: named = NamedKey::backspace; return true;
    case SDLK_TAB: named = NamedKey::tab; return true;
    case SDLK_UP: named = NamedKey::up; return true;
    case SDLK_DOWN: named = NamedKey::down; return true;
    case SDLK_LEFT: named = NamedKey::left; return true;
    case SDLK_RIGHT: named = NamedKey::right; return true;
    case SDLK_HOME: named = NamedKey::home; return true;
    case SDLK_END: named = NamedKey::end; return true;
    case SDLK_PAGEUP: named = NamedKey::pageUp; return true;
    case SDLK_PAGEDOWN: named = NamedKey::pageDown; return true;
    case SDLK_INSERT: named = NamedKey::insert; return true;
    case SDLK_DELETE: named = NamedKey::del; return true;
    case SDLK_F11: named = NamedKey::f11; return true;
    case SDLK_F12: named = NamedKey::f12; return true;
    default:
        // SDL numbers F1 to F10 consecutively, so F3 becomes f1 + 2. NamedKey must keep f1 to f10
        // consecutive and in this order.
        if (key >= SDLK_F1 && key <= SDLK_F10) {
            named = static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + (key - SDLK_F1));
            return true;
        }
        return false;
    }
}

char32_t programCharacterOfSdl(char32_t typed, SDL_Scancode scancode, Uint16 mod) {
    return programCharacter(typed, scancode, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CAPS) != 0);
}
