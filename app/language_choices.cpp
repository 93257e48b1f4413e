#include "app/language_choices.h"

#include <iterator>

#include "messages/messages.h"

namespace {

// Each language's name in words for the messages, in the order of SCREEN_LANGUAGES.
const char* const SCREEN_LANGUAGE_TITLES[] = {N_("Russian"), N_("English")};
static_assert(std::size(SCREEN_LANGUAGE_TITLES) == SCREEN_LANGUAGE_COUNT,
              "SCREEN_LANGUAGE_TITLES names every language of SCREEN_LANGUAGES");

// The items of every language, "a, b or c".
template <typename Item>
std::string choiceOf(Item item) {
    std::string list;
    for (std::size_t i = 0; i < SCREEN_LANGUAGE_COUNT; ++i) {
        // TRANSLATORS: before the last of a list of choices, "ru or en".
        if (i > 0) list += i + 1 == SCREEN_LANGUAGE_COUNT ? _(" or ") : ", ";
        list += item(i);
    }
    return list;
}

}  // namespace

std::string screenLanguageNames(const char* between) {
    std::string names;
    for (const NamedScreenLanguage& named : SCREEN_LANGUAGES)
        names.append(names.empty() ? "" : between).append(named.name);
    return names;
}

std::string screenLanguageChoice(const char* quote) {
    return choiceOf([quote](std::size_t i) { return quote + std::string(SCREEN_LANGUAGES[i].name) + quote; });
}

std::string screenLanguageTitles() {
    return choiceOf([](std::size_t i) {
        return std::string(_(SCREEN_LANGUAGE_TITLES[i])) + " (" + std::string(SCREEN_LANGUAGES[i].name) + ")";
    });
}
