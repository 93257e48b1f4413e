// The language of the screens' fixed texts: Russian, the program's own, or English by choice.
#pragma once

#include <string_view>

enum class ScreenLanguage { russian, english };

// "ru" or "en", as the hosts are given it; false, the language untouched, for anything else.
constexpr bool screenLanguageNamed(std::string_view name, ScreenLanguage& language) {
    if (name == "ru") language = ScreenLanguage::russian;
    else if (name == "en") language = ScreenLanguage::english;
    else return false;
    return true;
}
