#include "app/start_values.h"

#include <cmath>
#include <cstdlib>

namespace {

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

bool obeys(StartRule rule, double value) {
    switch (rule) {
        case StartRule::none: return false;
        case StartRule::finite: return true;
        case StartRule::wholeFromOne: return value >= 1 && value == std::floor(value);
        case StartRule::zeroOrOne: return value == 0 || value == 1;
        case StartRule::positiveNormal: return value > 0 && std::isnormal(value);
    }
    return false;
}

const char* ruleText(StartRule rule) {
    switch (rule) {
        case StartRule::none: return "";
        case StartRule::finite: return " is a finite number";
        case StartRule::wholeFromOne: return " is a whole number 1 or more";
        case StartRule::zeroOrOne: return " is 0 or 1";
        case StartRule::positiveNormal: return " is a positive number";
    }
    return "";
}

}  // namespace

StartValueParse parseStartValue(std::string_view setting) {
    StartValueParse parsed;
    const std::size_t equals = setting.find('=');
    const std::string_view name = setting.substr(0, equals);
    for (const StateField& settable : STATE_FIELDS) {
        if (settable.startRule == StartRule::none || name != settable.name) continue;
        double value = 0;
        if (equals == std::string_view::npos || !parseDouble(setting.substr(equals + 1), value) ||
            !obeys(settable.startRule, value)) {
            parsed.fault = StartValueFault::badValue;
            parsed.rule = std::string(settable.name) + ruleText(settable.startRule);
            return parsed;
        }
        parsed.start = StartValue{settable.number, value};
        return parsed;
    }
    parsed.fault = StartValueFault::unknownName;
    parsed.rule = "one of " + settableFieldNames();
    return parsed;
}

void applyStartValue(SimState& s, const StartValue& start) { s.*start.field = start.value; }

void applyStartValues(SimState& s, const std::vector<StartValue>& starts) {
    for (const StartValue& start : starts) applyStartValue(s, start);
}

std::string setRefusal(std::string_view setting, const StartValueParse& parsed) {
    const char* what = nullptr;
    switch (parsed.fault) {
        case StartValueFault::none: return {};
        case StartValueFault::unknownName: what = "unknown name for --set: "; break;
        case StartValueFault::badValue: what = "bad value for --set: "; break;
    }
    return what + std::string(setting) + " (" + parsed.rule + ")";
}
