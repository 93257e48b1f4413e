// The keyboard as every host hands it to the program: the PC scan codes of the keys without a
// character, the named keys, a typed character as its key, and the rule that turns a letter of
// another alphabet into the US layout's character of the same key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "display/display.h"

// PC scan codes of the keys without a character.
namespace scan {
constexpr std::uint8_t F1 = 0x3B;  // F1 … F10 are 0x3B … 0x44
constexpr std::uint8_t F11 = 0x85, F12 = 0x86;
constexpr std::uint8_t HOME = 0x47, UP = 0x48, PAGE_UP = 0x49, LEFT = 0x4B, RIGHT = 0x4D;
constexpr std::uint8_t END = 0x4F, DOWN = 0x50, PAGE_DOWN = 0x51, INSERT = 0x52, DELETE = 0x53;
}  // namespace scan

// The keys that the hosts know by a name: the four control keys, the arrows and the editing
// keys, and F1 … F12.
enum class NamedKey : std::uint8_t {
    enter, escape, backspace, tab,
    up, down, left, right, home, end, pageUp, pageDown, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

// Each named key once: what the program receives for it (a control byte, or a zero byte and the
// scan code), the key script's name (in small letters), the DOM's KeyboardEvent.key and the USB
// HID usage of the key that gives it (SDL's scan code). Every host takes its named keys from here.
struct NamedKeyRow {
    NamedKey named;
    Key key;
    const char* scriptName;
    const char* domName;
    int usage;
};

namespace named_key_row {
constexpr Key functionKey(int n) {
    return scanCodeKey(static_cast<std::uint8_t>(n <= 10 ? scan::F1 + n - 1 : n == 11 ? scan::F11 : scan::F12));
}
}  // namespace named_key_row

inline constexpr NamedKeyRow NAMED_KEYS[] = {
    {NamedKey::enter, characterKey(13), "enter", "Enter", 40},
    {NamedKey::escape, characterKey(27), "esc", "Escape", 41},
    {NamedKey::backspace, characterKey(8), "backspace", "Backspace", 42},
    {NamedKey::tab, characterKey(9), "tab", "Tab", 43},
    {NamedKey::up, scanCodeKey(scan::UP), "up", "ArrowUp", 82},
    {NamedKey::down, scanCodeKey(scan::DOWN), "down", "ArrowDown", 81},
    {NamedKey::left, scanCodeKey(scan::LEFT), "left", "ArrowLeft", 80},
    {NamedKey::right, scanCodeKey(scan::RIGHT), "right", "ArrowRight", 79},
    {NamedKey::home, scanCodeKey(scan::HOME), "home", "Home", 74},
    {NamedKey::end, scanCodeKey(scan::END), "end", "End", 77},
    {NamedKey::pageUp, scanCodeKey(scan::PAGE_UP), "pageup", "PageUp", 75},
    {NamedKey::pageDown, scanCodeKey(scan::PAGE_DOWN), "pagedown", "PageDown", 78},
    {NamedKey::insert, scanCodeKey(scan::INSERT), "insert", "Insert", 73},
    {NamedKey::del, scanCodeKey(scan::DELETE), "delete", "Delete", 76},
    {NamedKey::f1, named_key_row::functionKey(1), "f1", "F1", 58},
    {NamedKey::f2, named_key_row::functionKey(2), "f2", "F2", 59},
    {NamedKey::f3, named_key_row::functionKey(3), "f3", "F3", 60},
    {NamedKey::f4, named_key_row::functionKey(4), "f4", "F4", 61},
    {NamedKey::f5, named_key_row::functionKey(5), "f5", "F5", 62},
    {NamedKey::f6, named_key_row::functionKey(6), "f6", "F6", 63},
    {NamedKey::f7, named_key_row::functionKey(7), "f7", "F7", 64},
    {NamedKey::f8, named_key_row::functionKey(8), "f8", "F8", 65},
    {NamedKey::f9, named_key_row::functionKey(9), "f9", "F9", 66},
    {NamedKey::f10, named_key_row::functionKey(10), "f10", "F10", 67},
    {NamedKey::f11, named_key_row::functionKey(11), "f11", "F11", 68},
    {NamedKey::f12, named_key_row::functionKey(12), "f12", "F12", 69},
};

// What the program receives for the key.
Key keyOf(NamedKey named);

// A key script's name for a key, in any case ("enter", "ESC", "F1"; "space" is the character);
// false for a name that is none.
bool keyFromScriptName(std::string_view name, Key& key);

// The key script's names, for the help texts: "space, enter, esc, …, f1 … f12".
std::string scriptKeyNames();

// A DOM KeyboardEvent.key that names a key ("Enter", "ArrowUp", "F1"); false for any other.
bool keyFromDomName(std::string_view name, Key& key);

// A typed character as its code-page-866 byte; false for a control character or a character
// outside the code page.
bool characterKeyOf(char32_t c, Key& key);

// The one character that UTF-8 text holds; false for empty text, more than one character or
// malformed bytes.
bool singleCharacter(std::string_view utf8, char32_t& c);

// Physical keys are told by their USB HID usage: SDL's scan codes are these numbers, and a DOM
// KeyboardEvent.code names one of them.
constexpr int USAGE_A = 4, USAGE_1 = 30, USAGE_0 = 39;

// The usage of a DOM code ("KeyQ", "Digit5", "Minus") that types a character on the US layout;
// 0 for any other code, and for an empty one.
int usageOfDomCode(std::string_view code);

// The character that the key types on the US layout, 0 for a key without one there: Shift gives
// the upper row, Caps Lock the capital letters (and Shift with it the small ones).
char usLayoutCharacter(int usage, bool shift, bool capsLock);

// A letter of an alphabet other than Latin: Greek, Cyrillic, Armenian, Hebrew, Arabic, Georgian.
bool isNonLatinLetter(char32_t c);

// What the program receives for the character `typed` by the key: the program reads only Latin
// letters, so a letter of another alphabet becomes the key's US-layout character; everything
// else, and a letter from a key without a US character, stays what was typed.
char32_t programCharacter(char32_t typed, int usage, bool shift, bool capsLock);
