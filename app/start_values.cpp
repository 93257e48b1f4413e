#include "app/start_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "app/language_choices.h"
#include "messages/messages.h"

namespace {

// A decimal number as strtod reads one: an optional sign, digits with an optional point, an
// optional exponent; no blanks, no hexadecimal, no words (inf, nan). (The browser's library has
// no from_chars for doubles, so the form is checked here and strtod converts it.)
bool isDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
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

// A value written with a decimal comma, "1,5": the same with the point, else empty.
std::string withDecimalPoint(std::string_view text) {
    std::string dotted(text);
    const std::size_t comma = dotted.find(',');
    if (comma == std::string::npos) return {};
    dotted[comma] = '.';
    return isDecimalNumber(dotted) ? dotted : std::string();
}


bool obeys(StartRule rule, double value) {
    switch (rule) {
        case StartRule::none: return false;
        case StartRule::finite: return true;
        case StartRule::wholeFromOne: return value >= 1 && value == std::floor(value);
        case StartRule::zeroOrOne: return value == 0 || value == 1;
        // isnormal also refuses positive values too small for full precision, such as 1e-310.
        case StartRule::positiveNormal: return value > 0 && std::isnormal(value);
    }
    return false;
}

// "M must be a finite number": the rule of the named field.
std::string ruleText(const char* name, StartRule rule) {
    const char* format = "%s";
    switch (rule) {
        case StartRule::none: break;
        case StartRule::finite: format = _("%s must be a finite number"); break;
        case StartRule::wholeFromOne: format = _("%s must be a whole number 1 or more"); break;
        case StartRule::zeroOrOne: format = _("%s must be 0 or 1"); break;
        case StartRule::positiveNormal:
            // A scale divides: above 0, and no smaller than the smallest double with its full
            // precision, whose inverse is still finite.
            // TRANSLATORS: the name, then the smallest number allowed.
            return formatted(_("%s must be greater than 0, at least %s"), name,
                             formatted("%.17g", std::numeric_limits<double>::min()).c_str());
    }
    return formatted(format, name);
}

}  // namespace

bool readNumber(std::string_view text, double& value) {
    if (!isDecimalNumber(text)) return false;
    const std::string copy(text);
    value = std::strtod(copy.c_str(), nullptr);
    // A number too small for a double is not taken as 0: a zero needs zeros before its exponent.
    const std::string mantissa = copy.substr(0, copy.find_first_of("eE"));
    return std::isfinite(value) && (value != 0 || mantissa.find_first_of("123456789") == std::string::npos);
}

std::string numberHint(std::string_view text, const std::function<bool(double)>& valid) {
    double value = 0;
    const std::string copy(text);
    if (isDecimalNumber(text)) {
        value = std::strtod(copy.c_str(), nullptr);
        if (!std::isfinite(value)) return formatted(_("; %s is too large for a double"), copy.c_str());
        if (!readNumber(text, value)) return formatted(_("; %s is too small for a double, which would make it 0"), copy.c_str());
        return {};
    }
    // The same number but for its form: said only where the right form would be taken.
    const std::size_t first = copy.find_first_not_of(" \t");
    const std::size_t last = copy.find_last_not_of(" \t");
    const std::string trimmed = first == std::string::npos ? std::string() : copy.substr(first, last + 1 - first);
    if (trimmed != copy && readNumber(trimmed, value) && valid(value))
        return formatted(_("; no space around the number: %s"), trimmed.c_str());
    const std::string dotted = withDecimalPoint(text);
    if (readNumber(dotted, value) && valid(value)) return formatted(_("; write the decimal point: %s"), dotted.c_str());
    const std::size_t digits = copy.find_first_not_of("+-");
    if (digits != std::string::npos && copy.compare(digits, 2, "0x") * copy.compare(digits, 2, "0X") == 0) {
        value = std::strtod(copy.c_str(), nullptr);
        const std::string decimal = formatted("%.17g", value);
        if (readNumber(decimal, value) && valid(value))
            return formatted(_("; hexadecimal is not read, write it in decimal: %s"), decimal.c_str());
    }
    return {};
}

StartValueParse parseStartValue(std::string_view setting) {
    StartValueParse parsed;
    const std::size_t equals = setting.find('=');
    if (equals == std::string_view::npos) {
        parsed.fault = StartValueFault::badValue;
        parsed.rule = _("NAME=VALUE is expected");
        return parsed;
    }
    const std::string_view name = setting.substr(0, equals);
    const std::string_view text = setting.substr(equals + 1);
    for (const StateField& settable : STATE_FIELDS) {
        if (settable.startRule == StartRule::none || name != settable.name) continue;
        double value = 0;
        if (!readNumber(text, value) || !obeys(settable.startRule, value)) {
            parsed.fault = StartValueFault::badValue;
            parsed.rule = ruleText(settable.name, settable.startRule) +
                          numberHint(text, [&settable](double v) { return obeys(settable.startRule, v); });
            return parsed;
        }
        parsed.start = StartValue{settable.number, value};
        return parsed;
    }
    parsed.fault = StartValueFault::unknownName;
    parsed.rule = formatted(_("one of %s"), settableFieldNames().c_str());
    return parsed;
}

void applyStartValue(SimState& s, const StartValue& start) { s.*start.field = start.value; }

void applyStartValues(SimState& s, const std::vector<StartValue>& starts) {
    // Applied in the order given, so when a name is repeated the last value stays.
    for (const StartValue& start : starts) applyStartValue(s, start);
}

std::string setRefusal(std::string_view setting, const StartValueParse& parsed) {
    const char* format = nullptr;
    switch (parsed.fault) {
        case StartValueFault::none: return {};
        case StartValueFault::unknownName: format = _("unknown name for --set: %s (%s)"); break;
        case StartValueFault::badValue: format = _("bad value for --set: %s (%s)"); break;
    }
    return formatted(format, std::string(setting).c_str(), parsed.rule.c_str());
}

AddressSettings readAddressSettings(std::string_view lines) {
    constexpr std::string_view LANGUAGE = "lang=";
    AddressSettings address;
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = std::min(lines.find('\n', at), lines.size());
        const std::string_view setting = lines.substr(at, end - at);
        at = end + 1;
        std::string rule;
        if (setting.substr(0, LANGUAGE.size()) == LANGUAGE) {
            if (screenLanguageNamed(setting.substr(LANGUAGE.size()), address.language)) continue;
            rule = formatted(_("lang is %s"), screenLanguageChoice().c_str());
        } else {
            const StartValueParse parsed = parseStartValue(setting);
            if (parsed.fault == StartValueFault::none) {
                address.starts.push_back(parsed.start);
                continue;
            }
            rule = parsed.rule;
        }
        if (!address.refused.empty()) address.refused += "; ";
        // The line reaches the page as a C string: a NUL is named as the address writes it.
        for (const char c : setting) {
            if (c == '\0') address.refused += "%00";
            else address.refused += c;
        }
        address.refused.append(" (").append(rule).append(")");
    }
    return address;
}
