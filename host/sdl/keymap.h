// Letters typed on a layout of another alphabet reach the program as the US layout's letters.
#pragma once

#include <SDL_keyboard.h>

// The character that the key at `scancode` types on the US layout, 0 for a key without one
// there: Shift gives the upper row, Caps Lock the capital letters (and Shift with it the small).
char usLayoutCharacter(SDL_Scancode scancode, bool shift, bool capsLock);

// A letter of an alphabet other than Latin: Greek, Cyrillic, Armenian, Hebrew, Arabic, Georgian.
bool isNonLatinLetter(char32_t c);

// What the program receives for the character `typed` by the key at `scancode` with the
// modifiers `mod`: a non-Latin letter becomes the key's US-layout character; everything else,
// and a key without a US character, stays what was typed.
char32_t programCharacter(char32_t typed, SDL_Scancode scancode, Uint16 mod);
