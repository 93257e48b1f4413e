#include "app/start_values.h"

#include <cctype>
#include <cerrno>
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

// The browser build's library has no std::from_chars for double; strtod reads the same decimal
// forms once those that it alone takes (leading space or '+', hexadecimal) are refused.
bool parseDouble(std::string_view text, double& value) {
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    const std::string_view unsigned_ = text.front() == '-' ? text.substr(1) : text;
    if (unsigned_.size() >= 2 && unsigned_[0] == '0' && (unsigned_[1] == 'x' || unsigned_[1] == 'X')) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && errno != ERANGE && std::isfinite(value);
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
