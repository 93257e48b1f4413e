// The languages of the screens as a refusal lists them, written here from SCREEN_LANGUAGES: the
// tests of the messages that name them hold for every language the list has.
#pragma once

#include <string>

#include "display/language.h"

// "ru or en", each name inside `quote`; "a, b or c" for three.
inline std::string everyScreenLanguage(const std::string& quote = "") {
    std::string choice;
    for (std::size_t i = 0; i < SCREEN_LANGUAGE_COUNT; ++i)
        choice += (i == 0 ? "" : i + 1 == SCREEN_LANGUAGE_COUNT ? " or " : ", ") + quote +
                  std::string(SCREEN_LANGUAGES[i].name) + quote;
    return choice;
}
