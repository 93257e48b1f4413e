#include "host/sdl/keymap.h"

char usLayoutCharacter(SDL_Scancode scancode, bool shift, bool capsLock) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        const char base = shift != capsLock ? 'A' : 'a';
        return static_cast<char>(base + (scancode - SDL_SCANCODE_A));
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        static const char digits[] = "1234567890";
        static const char shifted[] = "!@#$%^&*()";
        const int i = scancode - SDL_SCANCODE_1;
        return shift ? shifted[i] : digits[i];
    }
    struct Pair {
        SDL_Scancode key;
        char plain, shifted;
    };
    static const Pair others[] = {
        {SDL_SCANCODE_MINUS, '-', '_'},     {SDL_SCANCODE_EQUALS, '=', '+'},   {SDL_SCANCODE_LEFTBRACKET, '[', '{'},
        {SDL_SCANCODE_RIGHTBRACKET, ']', '}'}, {SDL_SCANCODE_BACKSLASH, '\\', '|'}, {SDL_SCANCODE_SEMICOLON, ';', ':'},
        {SDL_SCANCODE_APOSTROPHE, '\'', '"'}, {SDL_SCANCODE_GRAVE, '`', '~'},  {SDL_SCANCODE_COMMA, ',', '<'},
        {SDL_SCANCODE_PERIOD, '.', '>'},    {SDL_SCANCODE_SLASH, '/', '?'},    {SDL_SCANCODE_SPACE, ' ', ' '},
    };
    for (const Pair& p : others)
        if (p.key == scancode) return shift ? p.shifted : p.plain;
    return 0;
}

bool isNonLatinLetter(char32_t c) {
    return (c >= 0x0386 && c <= 0x03FF) ||  // Greek
           (c >= 0x0400 && c <= 0x052F) ||  // Cyrillic and its supplement
           (c >= 0x0531 && c <= 0x0587) ||  // Armenian
           (c >= 0x05D0 && c <= 0x05EA) ||  // Hebrew
           (c >= 0x0620 && c <= 0x064A) ||  // Arabic
           (c >= 0x10A0 && c <= 0x10FF);    // Georgian
}

char32_t programCharacter(char32_t typed, SDL_Scancode scancode, Uint16 mod) {
    if (!isNonLatinLetter(typed)) return typed;
    const char us = usLayoutCharacter(scancode, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CAPS) != 0);
    return us ? static_cast<char32_t>(static_cast<unsigned char>(us)) : typed;
}
