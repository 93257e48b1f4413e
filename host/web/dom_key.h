// Browser keyboard events to the program's keys.
#pragma once

#include <string_view>

#include "display/display.h"

// The key of a DOM KeyboardEvent.key value: a printable character as its CP866 byte, Enter,
// Escape, Backspace and Tab as their control bytes, and the keys without a character as a zero
// byte and the desktop host's scan code. False for keys the program never sees (modifiers, dead
// keys, characters outside code page 866).
bool keyFromDom(std::string_view domKey, Key& key);
