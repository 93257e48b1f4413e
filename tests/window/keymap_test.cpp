// The character the program receives for what a key typed: letters of other alphabets become the
// US layout's character of the same key; Latin layouts, digits and signs stay as typed.
#include <gtest/gtest.h>

#include "host/sdl/keymap.h"

namespace {

struct Typed {
    const char* what;
    char32_t typed;
    SDL_Scancode key;
    Uint16 mod;
    char32_t received;
};

TEST(ProgramCharacter, NonLatinLettersBecomeTheUsKeys) {
    const Typed cases[] = {
        {"й on Q", U'й', SDL_SCANCODE_Q, KMOD_NONE, U'q'},
        {"Й with Shift", U'Й', SDL_SCANCODE_Q, KMOD_LSHIFT, U'Q'},
        {"Й with Caps Lock", U'Й', SDL_SCANCODE_Q, KMOD_CAPS, U'Q'},
        {"й with Caps Lock and Shift", U'й', SDL_SCANCODE_Q, KMOD_CAPS | KMOD_RSHIFT, U'q'},
        {"п on G", U'п', SDL_SCANCODE_G, KMOD_NONE, U'g'},
        {"ь on M", U'ь', SDL_SCANCODE_M, KMOD_NONE, U'm'},
        {"р on H", U'р', SDL_SCANCODE_H, KMOD_NONE, U'h'},
        {"ф on A, the first letter", U'ф', SDL_SCANCODE_A, KMOD_NONE, U'a'},
        {"я on Z, the last letter", U'я', SDL_SCANCODE_Z, KMOD_NONE, U'z'},
        {"ж on the semicolon key", U'ж', SDL_SCANCODE_SEMICOLON, KMOD_NONE, U';'},
        {"Ж with Shift", U'Ж', SDL_SCANCODE_SEMICOLON, KMOD_LSHIFT, U':'},
        {"Ж with Caps Lock: signs ignore it", U'Ж', SDL_SCANCODE_SEMICOLON, KMOD_CAPS, U';'},
        {"ё on the grave key", U'ё', SDL_SCANCODE_GRAVE, KMOD_NONE, U'`'},
        {"Greek ς on W", U'ς', SDL_SCANCODE_W, KMOD_NONE, U'w'},
        {"Hebrew ש on A", U'ש', SDL_SCANCODE_A, KMOD_NONE, U'a'},
    };
    for (const Typed& c : cases)
        EXPECT_EQ(programCharacter(c.typed, c.key, c.mod), c.received) << c.what;
}

TEST(ProgramCharacter, EverythingElseStaysAsTyped) {
    const Typed cases[] = {
        {"q on the US layout", U'q', SDL_SCANCODE_Q, KMOD_NONE, U'q'},
        {"Q with Caps Lock", U'Q', SDL_SCANCODE_Q, KMOD_CAPS, U'Q'},
        {"German z on the Y key", U'z', SDL_SCANCODE_Y, KMOD_NONE, U'z'},
        {"French a on the Q key", U'a', SDL_SCANCODE_Q, KMOD_NONE, U'a'},
        {"German ä, a Latin letter", U'ä', SDL_SCANCODE_APOSTROPHE, KMOD_NONE, U'ä'},
        {"a digit", U'1', SDL_SCANCODE_1, KMOD_NONE, U'1'},
        {"+ with Shift", U'+', SDL_SCANCODE_EQUALS, KMOD_LSHIFT, U'+'},
        {"the Russian layout's full stop on the slash key", U'.', SDL_SCANCODE_SLASH, KMOD_NONE, U'.'},
        {"№ on Shift+3: a sign, not a letter", U'№', SDL_SCANCODE_3, KMOD_LSHIFT, U'№'},
        {"a letter from a key without a scan code", U'й', SDL_SCANCODE_UNKNOWN, KMOD_NONE, U'й'},
        {"a letter from a keypad key", U'й', SDL_SCANCODE_KP_1, KMOD_NONE, U'й'},
    };
    for (const Typed& c : cases)
        EXPECT_EQ(programCharacter(c.typed, c.key, c.mod), c.received) << c.what;
}

}  // namespace
