// SDL's keys to the program's: the named keys by SDL's key codes, the keypad by Num Lock, and
// typed text through the shared layout rule with SDL's scan codes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "host/headless/key_script.h"
#include "host/sdl/keymap.h"
#include "host/web/dom_key.h"

namespace {

// A key's bytes, for comparing and printing.
std::vector<int> keys(const Key& key) { return std::vector<int>(key.bytes, key.bytes + key.length); }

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

// Every named key reaches the program the same from each host: the desktop by the key code SDL
// gives its key, the page by its DOM name, a key script by its name in any case.
TEST(NamedKeys, EachIsReachableFromTheDesktopThePageAndTheKeyScript) {
    for (const NamedKeyRow& row : NAMED_KEYS) {
        NamedKey named{};
        // SDL's default key code of the key, through SDL's own names (it needs no display).
        const SDL_Keycode code = SDL_GetKeyFromName(SDL_GetScancodeName(static_cast<SDL_Scancode>(row.usage)));
        EXPECT_TRUE(namedKeyOfSdl(code, KMOD_NONE, named) && named == row.named) << row.scriptName << ": desktop";
        Key key{};
        EXPECT_TRUE(keyFromDom(row.domName, "", false, false, key) && keys(key) == keys(row.key))
            << row.scriptName << ": page";
        std::string upper = row.scriptName;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& name : {std::string(row.scriptName), upper}) {
            const KeyScriptResult script = parseKeyScript("2:" + name);
            EXPECT_EQ(script.error, "") << name;
            EXPECT_TRUE(script.keys.size() == 1 && keys(script.keys[0].key) == keys(row.key)) << name << ": key script";
        }
    }
}
