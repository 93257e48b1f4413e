// The language of the screens' fixed texts: Russian, the program's own, or English by choice.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

enum class ScreenLanguage { russian, english };

// The languages of the screens with the names the hosts are given them by, in the order of
// ScreenLanguage: the texts of each screen are tables in that order (screenLanguageIndex).
struct NamedScreenLanguage {
    ScreenLanguage language;
    std::string_view name;
};
inline constexpr NamedScreenLanguage SCREEN_LANGUAGES[] = {
    {ScreenLanguage::russian, "ru"},
    {ScreenLanguage::english, "en"},
};
inline constexpr std::size_t SCREEN_LANGUAGE_COUNT = std::size(SCREEN_LANGUAGES);

constexpr std::size_t screenLanguageIndex(ScreenLanguage language) { return static_cast<std::size_t>(language); }

constexpr bool inLanguageOrder() {
    for (std::size_t i = 0; i < SCREEN_LANGUAGE_COUNT; ++i)
        if (screenLanguageIndex(SCREEN_LANGUAGES[i].language) != i) return false;
    return true;
}
static_assert(inLanguageOrder(), "SCREEN_LANGUAGES lists every ScreenLanguage once, in its order");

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
