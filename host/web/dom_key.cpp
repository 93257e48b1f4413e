#include "host/web/dom_key.h"

#include "display/keyboard.h"

bool keyFromDom(std::string_view domKey, std::string_view domCode, bool shift, bool capsLock, Key& key) {
    if (keyFromDomName(domKey, key)) return true;
    // A printable key's value is the one character it types; every other value is a name.
    char32_t c = 0;
    return singleCharacter(domKey, c) &&
           characterKeyOf(programCharacter(c, usageOfDomCode(domCode), shift, capsLock), key);
}
