/*
 * Turns key names, typed characters and physical keys into what the program reads. Named keys are
 * looked up in NAMED_KEYS, by script name or DOM name, while typed characters go through code page
 * 866. Physical keys pass as usage numbers: usageOfDomCode finds one for a DOM code, and
 * programCharacter uses it to replace a non-Latin letter with the US layout's character. Only
 * constant tables are shared, so no call depends on an earlier one.
 */
#include "display/keyboard.h"

#include <cctype>

#include "display/cp866.h"

namespace {

// Names are matched in any case; `name` is in small letters.
bool sameNameInAnyCase(std::string_view given, const char* name) {
    std::size_t i = 0;
    for (; i < given.size() && name[i] != 0; ++i)
        if (std::tolower(static_cast<unsigned char>(given[i])) != name[i]) return false;
    // Both texts must end together: "es" against "esc" stops at i = 2 with 'c' left over and
    // fails.
    return i == given.size() && name[i] == 0;
}

// The keys outside the letters and digits that type a character on the US layout.
struct UsKey {
    int usage;
    const char* domCode;
    char plain, shifted;
};
const UsKey US_SIGN_KEYS[] = {
    {44, "Space", ' ', ' '},         {45, "Minus", '-', '_'},     {46, "Equal", '=', '+'},
    {47, "BracketLeft", '[', '{'},   {48, "BracketRight", ']', '}'}, {49, "Backslash", '\\', '|'},
    {51, "Semicolon", ';', ':'},     {52, "Quote", '\'', '"'},    {53, "Backquote", '`', '~'},
    {54, "Comma", ',', '<'},         {55, "Period", '.', '>'},    {56, "Slash", '/', '?'},
    {100, "IntlBackslash", '\\', '|'},  // the ISO keyboard's key beside the left Shift
};

}  // namespace

Key keyOf(NamedKey named) {
    for (const NamedKeyRow& row : NAMED_KEYS)
        if (row.named == named) return row.key;
    return Key{};
}

bool keyFromScriptName(std::string_view name, Key& key) {
    for (const NamedKeyRow& row : NAMED_KEYS)
        if (sameNameInAnyCase(name, row.scriptName)) {
            key = row.key;
            return true;
        }
    // Space has no row in NAMED_KEYS, so it is made as a character.
    if (sameNameInAnyCase(name, "space")) return characterKeyOf(U' ', key);
    return false;
}

std::string scriptKeyNames() {
    std::string names = "space";
    for (const NamedKeyRow& row : NAMED_KEYS) {
        // The function keys' names are a run, shown by its first and last.
        const bool function = row.named >= NamedKey::f1 && row.named <= NamedKey::f12;
        if (function && row.named != NamedKey::f1 && row.named != NamedKey::f12) continue;
        // "f1 … f12" reads correctly only while the function keys' rows stay adjacent and in
        // order.
        names += function && row.named == NamedKey::f12 ? " … " : ", ";
        names += row.scriptName;
    }
    return names;
}

bool keyFromDomName(std::string_view name, Key& key) {
    for (const NamedKeyRow& row : NAMED_KEYS)
        if (name == row.domName) {
            key = row.key;
            return true;
        }
    return false;
}

bool characterKeyOf(char32_t c, Key& key) {
    const int byte = unicodeToCp866(c);
    // Enter (13) and Tab (9) fall below 0x20 and are refused here; they come from NAMED_KEYS.
    if (byte < 0x20 || byte == 0x7F) return false;
    key = characterKey(static_cast<std::uint8_t>(byte));
    return true;
}

bool singleCharacter(std::string_view utf8, char32_t& c) {
    if (utf8.empty()) return false;
    std::size_t at = 0;
    c = decodeUtf8(utf8.data(), utf8.size(), at);
    // Bytes left after the first character mean a longer text; c has been overwritten even then.
    return at == utf8.size();
}

int usageOfDomCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return USAGE_A + (code[3] - 'A');
    // The zero key follows 9 in usage order: "Digit5" gives 30 + 4 = 34, "Digit0" gives 39.
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? USAGE_0 : USAGE_1 + (code[5] - '1');
    for (const UsKey& k : US_SIGN_KEYS)
        if (code == k.domCode) return k.usage;
    return 0;
}

char usLayoutCharacter(int usage, bool shift, bool capsLock) {
    if (usage >= USAGE_A && usage < USAGE_A + 26) {
        // Shift and Caps Lock cancel each other, so the test is an exclusive or.
        const char base = shift != capsLock ? 'A' : 'a';
        return static_cast<char>(base + (usage - USAGE_A));
    }
    if (usage >= USAGE_1 && usage <= USAGE_0) {
        static const char digits[] = "1234567890";
        static const char shifted[] = "!@#$%^&*()";
        // Both strings run in usage order, so usage 39 gives i = 9: '0', or ')' with Shift.
        const int i = usage - USAGE_1;
        return shift ? shifted[i] : digits[i];
    }
    for (const UsKey& k : US_SIGN_KEYS)
        if (k.usage == usage) return shift ? k.shifted : k.plain;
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

char32_t programCharacter(char32_t typed, int usage, bool shift, bool capsLock) {
    if (!isNonLatinLetter(typed)) return typed;
    // Cyrillic й typed by the key of usage 20 becomes 'q', or 'Q' with Shift.
    const char us = usLayoutCharacter(usage, shift, capsLock);
    return us ? static_cast<char32_t>(static_cast<unsigned char>(us)) : typed;
}
