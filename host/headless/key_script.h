// Key scripts for the headless host: tokens separated by white space, each KEY, KEY*COUNT or
// FRAME:KEY[*COUNT]. KEY is one printable character (UTF-8, in code page 866) or a name in any
// case, those of the keyboard's named keys (scriptKeyNames()). A FRAME that the script has
// already reached delivers the press at once. The presses of a whole script are bounded, since
// a run holds them all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/headless/headless_host.h"

constexpr long MAX_SCRIPT_PRESSES = 1000000;

struct KeyScriptResult {
    std::vector<ScriptedKey> keys;
    std::string error;  // empty when the script is sound; otherwise names the bad token
};

// What a token may be, for messages, in the locale's language.
std::string keyTokenRule();

KeyScriptResult parseKeyScript(std::string_view script);

// One key by the name or character a script uses for it; false when there is none.
bool keyByName(std::string_view name, Key& key);
