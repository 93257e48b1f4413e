// camsim's command line: --help and --version answer and end the program before any window
// opens; --set NAME=VALUE gives start values, with camsim-replay's names and rules, and --lang the
// screens' language, as camsim-replay's; every other argument, and a refused value, is refused
// before any window opens.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/start_values.h"
#include "display/language.h"

struct CommandLineResult {
    bool goOn;   // open the window and run
    int status;  // otherwise the exit status: 0 answered, 1 the answer could not be written, 2 refused
    std::vector<StartValue> startValues = {};  // to apply after the initial state, in their order
    bool languageGiven = false;  // --lang was given: it holds over CAMSIM_LANG
    ScreenLanguage language = ScreenLanguage::russian;
};

// Writes the usage or the version to `out`, a refusal to `err`.
CommandLineResult readCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

std::string camsimUsage();

// The language of the screens from the value of CAMSIM_LANG (null when it is unset): "en" is
// English; "ru", an empty value and none are Russian; any other value is named on `err` and
// leaves the screens in Russian.
ScreenLanguage screenLanguageFrom(const char* value, std::FILE* err);

// The screens' language: --lang's when it was given, otherwise CAMSIM_LANG's (`variable`).
ScreenLanguage screenLanguageOf(const CommandLineResult& command, const char* variable, std::FILE* err);
