// SDL's keys to the program's: the named keys by SDL's key codes, the keypad by Num Lock, and
// typed text through the shared layout rule with SDL's scan codes.
#include <gtest/gtest.h>

#include "host/sdl/keymap.h"

namespace {

TEST(SdlKeys, NamedKeysAndTheKeypadByNumLock) {
    const struct {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        bool named;
        NamedKey expected;
    } cases[] = {
        {"Return", SDLK_RETURN, KMOD_NONE, true, NamedKey::enter},
        {"the keypad's Enter", SDLK_KP_ENTER, KMOD_NUM, true, NamedKey::enter},
        {"Escape", SDLK_ESCAPE, KMOD_NONE, true, NamedKey::escape},
        {"the arrow up with Num Lock", SDLK_UP, KMOD_NUM, true, NamedKey::up},
        {"the keypad's 8 without Num Lock", SDLK_KP_8, KMOD_NONE, true, NamedKey::up},
        {"the keypad's 8 with Num Lock types a digit", SDLK_KP_8, KMOD_NUM, false, NamedKey::up},
        {"the keypad's 1 without Num Lock", SDLK_KP_1, KMOD_NONE, true, NamedKey::end},
        {"the keypad's point without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, true, NamedKey::del},
        {"F1", SDLK_F1, KMOD_NONE, true, NamedKey::f1},
        {"F10", SDLK_F10, KMOD_NONE, true, NamedKey::f10},
        {"F11", SDLK_F11, KMOD_NONE, true, NamedKey::f11},
        {"F12", SDLK_F12, KMOD_NONE, true, NamedKey::f12},
        {"F13 has no name", SDLK_F13, KMOD_NONE, false, NamedKey::up},
        {"a letter types text", SDLK_a, KMOD_NONE, false, NamedKey::up},
    };
    for (const auto& c : cases) {
        NamedKey named = NamedKey::up;
        EXPECT_EQ(namedKeyOfSdl(c.key, c.mod, named), c.named) << c.what;
        if (c.named) {
            EXPECT_EQ(named, c.expected) << c.what;
        }
    }
}

// The rule itself is the keyboard test's; here only what SDL hands to it.
TEST(SdlKeys, TypedTextTakesShiftAndCapsLockFromTheModifiers) {
    EXPECT_EQ(programCharacterOfSdl(U'й', SDL_SCANCODE_Q, KMOD_NONE), U'q');
    EXPECT_EQ(programCharacterOfSdl(U'Й', SDL_SCANCODE_Q, KMOD_RSHIFT), U'Q');
    EXPECT_EQ(programCharacterOfSdl(U'Й', SDL_SCANCODE_Q, KMOD_CAPS), U'Q');
    EXPECT_EQ(programCharacterOfSdl(U'Ж', SDL_SCANCODE_SEMICOLON, KMOD_LSHIFT), U':');
    EXPECT_EQ(programCharacterOfSdl(U'ש', SDL_SCANCODE_NONUSBACKSLASH, KMOD_NONE), U'\\');
}

}  // namespace
