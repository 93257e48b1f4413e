// Browser keyboard events to the program's keys.
#pragma once

#include <string_view>

#include "display/display.h"

// The key of a DOM KeyboardEvent: a named key (Enter, Escape, Backspace and Tab as their control
// bytes, the keys without a character as a zero byte and the desktop host's scan code), or the
// one character `domKey` types as its CP866 byte, a letter of another alphabet turned into the
// US layout's character of the physical key `domCode` ("KeyQ"; may be empty) as the desktop
// turns it. False for keys the program never sees (modifiers, dead keys, characters outside
// code page 866).
bool keyFromDom(std::string_view domKey, std::string_view domCode, bool shift, bool capsLock, Key& key);
