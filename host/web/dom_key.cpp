#include "host/web/dom_key.h"

#include <cstdint>

#include "display/cp866.h"

namespace {

struct NamedKey {
    const char* name;
    Key key;
};

const NamedKey NAMED_KEYS[] = {
    {"Enter", characterKey(13)},          {"Escape", characterKey(27)},
    {"Backspace", characterKey(8)},       {"Tab", characterKey(9)},
    {"ArrowUp", scanCodeKey(scan::UP)},   {"ArrowDown", scanCodeKey(scan::DOWN)},
    {"ArrowLeft", scanCodeKey(scan::LEFT)}, {"ArrowRight", scanCodeKey(scan::RIGHT)},
    {"Home", scanCodeKey(scan::HOME)},    {"End", scanCodeKey(scan::END)},
    {"PageUp", scanCodeKey(scan::PAGE_UP)}, {"PageDown", scanCodeKey(scan::PAGE_DOWN)},
    {"Insert", scanCodeKey(scan::INSERT)}, {"Delete", scanCodeKey(scan::DELETE)},
    {"F11", scanCodeKey(scan::F11)},      {"F12", scanCodeKey(scan::F12)},
};

// "F1" … "F10".
bool functionKey(std::string_view name, Key& key) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return false;
    int n = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 10 || (name.size() == 3 && name[1] == '0')) return false;
    key = scanCodeKey(static_cast<std::uint8_t>(scan::F1 + n - 1));
    return true;
}

}  // namespace

bool keyFromDom(std::string_view domKey, Key& key) {
    if (domKey.empty()) return false;
    for (const NamedKey& named : NAMED_KEYS)
        if (domKey == named.name) {
            key = named.key;
            return true;
        }
    if (functionKey(domKey, key)) return true;
    // A printable key's value is the one character it types; every other value is a name.
    std::size_t at = 0;
    const char32_t c = decodeUtf8(domKey.data(), domKey.size(), at);
    if (at != domKey.size()) return false;
    const int byte = unicodeToCp866(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    key = characterKey(static_cast<std::uint8_t>(byte));
    return true;
}
