// SDL's keyboard to the program's keys, through the keyboard rules every host shares.
#pragma once

#include <SDL_keyboard.h>

#include "display/keyboard.h"

// The named key of an SDL key code, by the keyboard's table; without Num Lock the
// keypad's digits are the arrows and the editing keys, as on the PC keyboard. False for a key
// without a name. Alt with Return, the host's own full-screen switch, the caller handles first.
bool namedKeyOfSdl(SDL_Keycode key, Uint16 mod, NamedKey& named);

// What the program receives for the character `typed` by the key at `scancode` with the
// modifiers `mod`: SDL's scan codes are the USB HID usages that the layout rule takes.
char32_t programCharacterOfSdl(char32_t typed, SDL_Scancode scancode, Uint16 mod);
