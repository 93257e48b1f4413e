#include "host/headless/key_script.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include "messages/messages.h"
#include "display/keyboard.h"

namespace {

constexpr long MAX_REPEAT = 1000000;

// A whole number of at most eighteen digits (so that a count too large is told as such, not as
// a bad token); false for anything else. One past what a long holds less a script's presses (a
// frame no run reaches, where a long has 32 bits) is held at that bound.
bool parseCount(std::string_view text, long& value) {
    if (text.empty() || text.size() > 18) return false;
    long long whole = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        whole = whole * 10 + (c - '0');
    }
    value = static_cast<long>(std::min<long long>(whole, std::numeric_limits<long>::max() - MAX_SCRIPT_PRESSES));
    return true;
}

}  // namespace

std::string keyTokenRule() {
    return formatted(_("KEY, KEY*COUNT or FRAME:KEY[*COUNT]; KEY is one character or %s"), scriptKeyNames().c_str());
}

bool keyByName(std::string_view name, Key& key) {
    char32_t c = 0;
    return keyFromScriptName(name, key) || (singleCharacter(name, c) && characterKeyOf(c, key));
}

KeyScriptResult parseKeyScript(std::string_view script) {
    KeyScriptResult result;
    long presses = 0;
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
                    result.error = formatted(_("frame numbers count from 1: %s"), std::string(token).c_str());
                    return result;
                }
            }
            if (!keyByName(rest, key)) {
                const std::size_t star = rest.rfind('*');
                if (star == std::string_view::npos || star == 0 || !parseCount(rest.substr(star + 1), count) ||
                    !keyByName(rest.substr(0, star), key)) {
                    result.error = formatted(_("bad key token: %s (%s)"), std::string(token).c_str(),
                                             keyTokenRule().c_str());
                    return result;
                }
                if (count < 1 || count > MAX_REPEAT) {
                    result.error = formatted(_("repeat count outside 1 … 1000000: %s"), std::string(token).c_str());
                    return result;
                }
            }
        }
        // Past the bound the script is only counted, for the refusal.
        presses += count;
        for (long i = 0; i < count && presses <= MAX_SCRIPT_PRESSES; ++i)
            result.keys.push_back(ScriptedKey{key, frame == 0 ? 0 : frame + i});
    }
    if (presses > MAX_SCRIPT_PRESSES) {
        result.keys.clear();
        // TRANSLATORS: the presses the script asks for, and the bound.
        result.error = formatted(_("the script presses %ld keys in all, more than the %ld a run takes"), presses,
                                 MAX_SCRIPT_PRESSES);
    }
    return result;
}
