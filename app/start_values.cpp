#include "app/start_values.h"

#include <cmath>
#include <cstdlib>

namespace {

enum class Rule { finite, wholeFromOne, zeroOrOne, positiveNormal };

struct SettableField {
    const char* name;
    double SimState::*field;
    Rule rule;
};

// The keys can only reach a whole dfi of at least 1, switches of 0 or 1, and scales that are
// positive normal numbers; the pole, the centre and the semi-axes take any finite value.
const SettableField SETTABLE_FIELDS[] = {
    {"dfi", &SimState::dfi, Rule::wholeFromOne},
    {"AlphaP", &SimState::AlphaP, Rule::finite},
    {"BettaP", &SimState::BettaP, Rule::finite},
    {"AlphaC", &SimState::AlphaC, Rule::finite},
    {"BettaC", &SimState::BettaC, Rule::finite},
    {"M", &SimState::M, Rule::finite},
    {"N", &SimState::N, Rule::finite},
    {"A", &SimState::A, Rule::positiveNormal},
    {"B", &SimState::B, Rule::positiveNormal},
    {"profile", &SimState::profile, Rule::zeroOrOne},
    {"graphMode", &SimState::graphMode, Rule::zeroOrOne},
};

// A decimal number as from_chars reads it: an optional minus, digits with an optional point, an
// optional exponent; no blanks, no plus, no hexadecimal. (The browser's library has no
// from_chars for doubles, so the form is checked here and strtod converts it.)
bool isDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

bool parseDouble(std::string_view text, double& value) {
    if (!isDecimalNumber(text)) return false;
    const std::string copy(text);
    value = std::strtod(copy.c_str(), nullptr);
    return std::isfinite(value);
}

bool obeys(Rule rule, double value) {
    switch (rule) {
        case Rule::finite: return true;
        case Rule::wholeFromOne: return value >= 1 && value == std::floor(value);
        case Rule::zeroOrOne: return value == 0 || value == 1;
        case Rule::positiveNormal: return value > 0 && std::isnormal(value);
    }
    return false;
}

const char* ruleText(Rule rule) {
    switch (rule) {
        case Rule::finite: return " is a finite number";
        case Rule::wholeFromOne: return " is a whole number 1 or more";
        case Rule::zeroOrOne: return " is 0 or 1";
        case Rule::positiveNormal: return " is a positive number";
    }
    return "";
}

}  // namespace

const char* const START_VALUE_NAMES = "dfi, AlphaP, BettaP, AlphaC, BettaC, M, N, A, B, profile, graphMode";

StartValueParse parseStartValue(std::string_view setting) {
    StartValueParse parsed;
    const std::size_t equals = setting.find('=');
    const std::string_view name = setting.substr(0, equals);
    for (const SettableField& settable : SETTABLE_FIELDS) {
        if (name != settable.name) continue;
        double value = 0;
        if (equals == std::string_view::npos || !parseDouble(setting.substr(equals + 1), value) ||
            !obeys(settable.rule, value)) {
            parsed.fault = StartValueFault::badValue;
            parsed.rule = std::string(settable.name) + ruleText(settable.rule);
            return parsed;
        }
        parsed.start = StartValue{settable.field, value};
        return parsed;
    }
    parsed.fault = StartValueFault::unknownName;
    parsed.rule = std::string("one of ") + START_VALUE_NAMES;
    return parsed;
}

void applyStartValue(SimState& s, const StartValue& start) { s.*start.field = start.value; }
