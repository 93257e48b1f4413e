#include "host/headless/key_script.h"

#include <cctype>
#include <cstdint>

#include "display/cp866.h"

namespace {

constexpr long MAX_REPEAT = 1000000;

struct NamedKey {
    const char* name;
    Key key;
};

const NamedKey NAMED_KEYS[] = {
    {"space", characterKey(' ')},   {"enter", characterKey(13)},      {"esc", characterKey(27)},
    {"tab", characterKey(9)},       {"backspace", characterKey(8)},   {"up", scanCodeKey(scan::UP)},
    {"down", scanCodeKey(scan::DOWN)}, {"left", scanCodeKey(scan::LEFT)}, {"right", scanCodeKey(scan::RIGHT)},
    {"f1", scanCodeKey(scan::F1)},  {"f2", scanCodeKey(scan::F1 + 1)}, {"f3", scanCodeKey(scan::F1 + 2)},
    {"f4", scanCodeKey(scan::F1 + 3)}, {"f5", scanCodeKey(scan::F1 + 4)}, {"f6", scanCodeKey(scan::F1 + 5)},
    {"f7", scanCodeKey(scan::F1 + 6)}, {"f8", scanCodeKey(scan::F1 + 7)}, {"f9", scanCodeKey(scan::F1 + 8)},
    {"f10", scanCodeKey(scan::F1 + 9)}, {"f11", scanCodeKey(scan::F11)}, {"f12", scanCodeKey(scan::F12)},
};

// A whole number of at most nine digits; false for anything else.
bool parseCount(std::string_view text, long& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Names are matched in any case ("F1", "Space", "ESC"); a single character is itself.
bool sameName(std::string_view given, const char* name) {
    std::size_t i = 0;
    for (; i < given.size() && name[i] != 0; ++i)
        if (std::tolower(static_cast<unsigned char>(given[i])) != name[i]) return false;
    return i == given.size() && name[i] == 0;
}

}  // namespace

const char* const KEY_TOKEN_RULE =
    "KEY, KEY*COUNT or FRAME:KEY[*COUNT]; KEY is one character or space, enter, esc, tab, backspace, "
    "up, down, left, right, f1 … f12";

bool keyByName(std::string_view name, Key& key) {
    for (const NamedKey& named : NAMED_KEYS)
        if (sameName(name, named.name)) {
            key = named.key;
            return true;
        }
    std::size_t at = 0;
    if (name.empty()) return false;
    const char32_t c = decodeUtf8(name.data(), name.size(), at);
    if (at != name.size()) return false;
    const int byte = unicodeToCp866(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    key = characterKey(static_cast<std::uint8_t>(byte));
    return true;
}

KeyScriptResult parseKeyScript(std::string_view script) {
    KeyScriptResult result;
    std::size_t at = 0;
    while (at < script.size()) {
        if (std::isspace(static_cast<unsigned char>(script[at]))) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < script.size() && !std::isspace(static_cast<unsigned char>(script[end]))) ++end;
        const std::string_view token = script.substr(at, end - at);
        at = end;

        Key key;
        long frame = 0;
        long count = 1;
        std::string_view rest = token;
        if (!keyByName(rest, key)) {
            const std::size_t colon = rest.find(':');
            if (colon != std::string_view::npos && colon > 0 && colon + 1 < rest.size() &&
                parseCount(rest.substr(0, colon), frame)) {
                rest = rest.substr(colon + 1);
                if (frame < 1) {
                    result.error = "frame numbers count from 1: " + std::string(token);
                    return result;
                }
            }
            if (!keyByName(rest, key)) {
                const std::size_t star = rest.rfind('*');
                if (star == std::string_view::npos || star == 0 || !parseCount(rest.substr(star + 1), count) ||
                    !keyByName(rest.substr(0, star), key)) {
                    result.error = "bad key token: " + std::string(token) + " (" + KEY_TOKEN_RULE + ")";
                    return result;
                }
                if (count < 1 || count > MAX_REPEAT) {
                    result.error = "repeat count outside 1 … 1000000: " + std::string(token);
                    return result;
                }
            }
        }
        for (long i = 0; i < count; ++i) result.keys.push_back(ScriptedKey{key, frame == 0 ? 0 : frame + i});
    }
    return result;
}
