// Start values set by name before the title: camsim-replay's --set and the page's address.
// Only values that the keys themselves could reach are taken: the settable fields and their rules
// are those of core/state_fields.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state_fields.h"
#include "display/language.h"

struct StartValue {
    double SimState::*field;
    double value;
};

enum class StartValueFault { none, unknownName, badValue };

struct StartValueParse {
    StartValue start{};
    StartValueFault fault = StartValueFault::none;
    std::string rule;  // with a fault: what would be valid, e.g. "dfi must be a whole number 1 or more"
};

// A finite decimal number as every program reads one: an optional sign, digits with an optional
// point, an optional exponent; no blanks, no hexadecimal, none so small that it would be 0. False
// for anything else.
bool readNumber(std::string_view text, double& value);

// What a refusal of `text` as a number adds to the rule, so that a person sees the cause: a
// number too large or too small for a double, or the right form of one written with blanks
// around it, a decimal comma or in hexadecimal, where that form would be `valid`. Starts with
// "; ", empty when there is nothing to add.
std::string numberHint(std::string_view text, const std::function<bool(double)>& valid);

// Reads "NAME=VALUE".
StartValueParse parseStartValue(std::string_view setting);

void applyStartValue(SimState& s, const StartValue& start);
void applyStartValues(SimState& s, const std::vector<StartValue>& starts);

// The one-line refusal of a setting given to --set, "bad value for --set: M=zz (M is a finite
// number)"; empty when it parsed.
std::string setRefusal(std::string_view setting, const StartValueParse& parsed);

// The page's address as "NAME=VALUE" lines, one a line: the start values that parse, in their
// order; the language of the screens, Russian but where "lang=en" is given (the last lang= counts);
// and the refused lines with their rules, "M=zz (M must be a finite number); lang=de (lang is ru or
// en)" (the languages of SCREEN_LANGUAGES), empty when none is refused.
struct AddressSettings {
    std::vector<StartValue> starts;
    ScreenLanguage language = ScreenLanguage::russian;
    std::string refused;
};
AddressSettings readAddressSettings(std::string_view lines);
