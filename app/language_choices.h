// The languages of the screens as the messages and usages name them, all taken from
// SCREEN_LANGUAGES, so that a language added there reaches every help text and refusal.
#pragma once

#include <string>

#include "display/language.h"

// The languages' names, `between` between each two: "ru|en".
std::string screenLanguageNames(const char* between);
// The names as a choice, each inside `quote`: "ru or en", "\"ru\" or \"en\"".
std::string screenLanguageChoice(const char* quote = "");
// Each language in words with its name: "Russian (ru) or English (en)".
std::string screenLanguageTitles();
