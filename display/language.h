// The language of the screens' fixed texts: Russian, the program's own, or English by choice.
#pragma once

#include <string_view>

enum class ScreenLanguage { russian, english };

// The languages of the screens with the names the hosts are given them by.
struct NamedScreenLanguage {
    ScreenLanguage language;
    std::string_view name;
};
inline constexpr NamedScreenLanguage SCREEN_LANGUAGES[] = {
    {ScreenLanguage::russian, "ru"},
    {ScreenLanguage::english, "en"},
};

// "ru" or "en", as the hosts are given it; false, the language untouched, for anything else.
constexpr bool screenLanguageNamed(std::string_view name, ScreenLanguage& language) {
    for (const NamedScreenLanguage& named : SCREEN_LANGUAGES)
        if (named.name == name) {
            language = named.language;
            return true;
        }
    return false;
}

// The language's name, as screenLanguageNamed reads it.
constexpr std::string_view screenLanguageName(ScreenLanguage language) {
    for (const NamedScreenLanguage& named : SCREEN_LANGUAGES)
        if (named.language == language) return named.name;
    return {};
}
