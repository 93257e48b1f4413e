/*
 * Turns the command line into ClassOptions, writes the help, and builds each variant's link. A
 * single table of options serves both parser and help: parse finds the argument's row there, and
 * the row's function checks the value and stores it, giving back an empty string or the refusal to
 * print. The first refusal ends the parse, and parseClassOptions folds it into one line.
 * variantAddress works apart from the table, joining a page's address to a variant already drawn.
 */
#include "tools/classset/class_options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "app/language_choices.h"
#include "messages/messages.h"
#include "report/shortest_number.h"
#include "tools/classset/class_texts.h"

namespace {

// For an unsigned type from_chars takes neither a sign nor leading blanks, and it reports a number
// too large for 64 bits, so "-1" and " 5" fail. It stops without an error at the first character
// that is no digit, hence the test of the end: "12x" is refused, though `value` then already holds
// 12.
bool wholeNumber(std::string_view text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && at == end;
}

std::string takeStudents(std::string_view value, ClassOptions& o) {
    std::uint64_t n = 0;
    // Compared as unsigned 64-bit numbers before the cast to long, so a huge value can't wrap into
    // the range. Refusing 0 lets parse read it as "not given".
    if (!wholeNumber(value, n) || n < 1 || n > static_cast<std::uint64_t>(MAX_STUDENTS))
        return formatted(_("bad value for --students: %s (a whole number from 1 to %ld)"), std::string(value).c_str(),
                         MAX_STUDENTS);
    o.students = static_cast<long>(n);
    return {};
}

std::string takeSeed(std::string_view value, ClassOptions& o) {
    if (!wholeNumber(value, o.seed))
        return formatted(_("bad value for --seed: %s (a whole number from 0 to 18446744073709551615)"),
                         std::string(value).c_str());
    // Made anew from the number: a seed typed as 007 stands in the key's title as 7.
    o.seedText = std::to_string(o.seed);
    return {};
}

std::string takeProfile(std::string_view value, ClassOptions& o) {
    if (value == "ellipse") o.profile = ClassProfile::ellipse;
    else if (value == "trochoid") o.profile = ClassProfile::trochoid;
    else if (value == "mix") o.profile = ClassProfile::mix;
    else return formatted(_("bad value for --profile: %s (ellipse, trochoid or mix)"), std::string(value).c_str());
    return {};
}

std::string takeSet(std::string_view value, ClassOptions& o) {
    const RangeParse parsed = parseRange(value);
    if (!parsed.refusal.empty()) return parsed.refusal;
    // A repeated --set adds another range, where the other options overwrite their earlier value.
    o.ranges.push_back(parsed.range);
    return {};
}

// A longer address makes the QR code too fine to read from a printed page with a phone.
constexpr std::size_t LONGEST_ADDRESS = 200;

std::string takeAddress(std::string_view value, ClassOptions& o) {
    const bool web = value.substr(0, 7) == "http://" || value.substr(0, 8) == "https://" || value.substr(0, 7) == "file://";
    // The size is in bytes and of the page's address alone; variantAddress adds the variant's
    // values to it later.
    if (!web || value.find_first_of(" \t\r\n") != std::string_view::npos || value.size() > LONGEST_ADDRESS)
        return formatted(_("bad value for --address: %s (the page's address, from http://, https:// or file://, "
                           "without blanks, at most %zu characters)"),
                         oneLine(value).c_str(), LONGEST_ADDRESS);
    o.address = std::string(value);
    return {};
}

std::string takeLanguage(std::string_view value, ClassOptions& o) {
    if (!screenLanguageNamed(value, o.language))
        return formatted(_("bad value for --lang: %s (%s)"), std::string(value).c_str(), screenLanguageChoice().c_str());
    return {};
}

// The field is a template argument, so each output gets a plain function that fits
// OptionRow::take. An empty name is refused because an empty field means the output was not asked
// for: "--key=" would otherwise be dropped silently.
template <std::string ClassOptions::*file>
std::string takeFile(std::string_view value, ClassOptions& o) {
    if (value.empty()) return _("an output needs a file name");
    o.*file = std::string(value);
    return {};
}

// A row has either `take` or `answer`, the other null: parse tests `answer` first and then calls
// `take` without a check.
struct OptionRow {
    const char* option;
    const char* value;  // null: none, answered at once
    const char* help;
    std::string (*take)(std::string_view value, ClassOptions& o);
    bool ClassOptions::*answer;
    std::string (*madeValue)() = nullptr;  // in place of `value`: one made from the program's lists
};

// Wraps the call because madeValue takes no arguments; the list is made when the help is printed.
std::string languageNames() { return screenLanguageNames("|"); }

// The help lists the options in this order. N_ only marks a text for translation; classUsageText
// translates it through _ when it prints.
const OptionRow OPTIONS[] = {
    {"--students", "N", N_("the number of students: a variant each (1 to 999)"), takeStudents, nullptr},
    {"--seed", "S", N_("the seed of the draw (1): the same seed and options give the same variants everywhere"),
     takeSeed, nullptr},
    {"--profile", "ellipse|trochoid|mix", N_("the cams of the class (ellipse); mix draws the profile too"),
     takeProfile, nullptr},
    {"--set", N_("NAME=VALUE|NAME=LOW..HIGH"),
     N_("a start value for every variant, or its range, by the names and rules of camsim-replay's --set"), takeSet,
     nullptr},
    {"--address", "URL", N_("the page's address that each variant's link extends (needed)"), takeAddress, nullptr},
    {"--lang", nullptr, N_("the language of the handout, the key and the screens of the links (ru)"), takeLanguage,
     nullptr, languageNames},
    {"--handout", N_("FILE.pdf"), N_("the handout: a page a student, with the variant's link and QR code"),
     takeFile<&ClassOptions::handout>, nullptr},
    {"--key", N_("FILE.pdf"), N_("the answer key for the teacher"), takeFile<&ClassOptions::key>, nullptr},
    {"--key-csv", N_("FILE.csv"), N_("the answer key as CSV, the values in full"), takeFile<&ClassOptions::keyCsv>,
     nullptr},
    {"--help", nullptr, N_("this text"), nullptr, &ClassOptions::help},
    {"--version", nullptr, N_("the name and version"), nullptr, &ClassOptions::version},
};

// Names must match in full, with no abbreviations; -h has no row of its own and finds the one of
// --help. Null when there is no such option.
const OptionRow* optionNamed(std::string_view name) {
    for (const OptionRow& row : OPTIONS)
        if (name == row.option || (name == "-h" && row.answer == &ClassOptions::help)) return &row;
    return nullptr;
}

std::string parse(const std::vector<std::string_view>& args, ClassOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i], value;
        // The first "=" splits name from value, so "--set=M=2" gives the name "--set" and the
        // value "M=2".
        const std::size_t equals = name.find('=');
        const bool joined = name.substr(0, 2) == "--" && equals != std::string_view::npos;
        if (joined) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const OptionRow* row = optionNamed(name);
        if (row == nullptr)
            return name.substr(0, 1) == "-" ? formatted(_("unknown option: %s"), oneLine(name).c_str())
                                            : formatted(_("unexpected argument: %s"), oneLine(name).c_str());
        if (row->answer != nullptr) {
            if (joined) return formatted(_("%s takes no value"), row->option);
            // Returns before the checks for needed options, so --help works alone, and whatever
            // follows it is not read. A bad argument ahead of it is still refused.
            o.*row->answer = true;
            return {};
        }
        if (!joined) {
            if (i + 1 == args.size()) return formatted(_("%s needs a value"), row->option);
            // The next argument is the value whatever it looks like, even if it begins with a
            // dash; moving `i` on keeps the loop from reading it again as an option.
            value = args[++i];
        }
        const std::string refusal = row->take(value, o);
        if (!refusal.empty()) return refusal;
    }
    // What is missing can be told only after the loop, as the options come in any order; the
    // defaults 0 and empty stand for "not given".
    if (o.students == 0) return _("--students is needed");
    if (o.address.empty()) return _("--address is needed: the address the class opens the page at");
    if (o.handout.empty() && o.key.empty() && o.keyCsv.empty())
        return _("the run would write nothing: name --handout, --key or --key-csv");
    return {};
}

void appendNumber(std::string& text, double value) {
    char digits[SHORTEST_NUMBER_CAPACITY];
    text.append(digits, shortestNumber(value, digits));
}

}  // namespace

ParsedClassOptions parseClassOptions(const std::vector<std::string_view>& args) {
    ParsedClassOptions parsed;
    parsed.error = parse(args, parsed.options);
    if (parsed.options.help || parsed.options.version) parsed.error.clear();
    // Some refusals quote the argument as it was typed, line breaks included, so the whole message
    // is made one line before the hint is added.
    if (!parsed.error.empty()) parsed.error = oneLine(parsed.error) + _("; see camsim-classset --help");
    return parsed;
}

std::string classUsageText() {
    std::string usage = _("Usage: camsim-classset --students N --address URL [OPTION]...\n"
                          "       camsim-classset -h | --help | --version\n"
                          "Draws a camsim mechanism for each student of a class and writes the handout,\n"
                          "with each variant's link and QR code, and the teacher's answer key, from\n"
                          "replays of each variant.\n");
    for (const OptionRow& row : OPTIONS) {
        std::string lead = std::string("  ") + (row.answer == &ClassOptions::help ? "-h, " : "") + row.option;
        // A made value goes ahead of the table's: the row of --lang has a null `value` and would
        // otherwise show none.
        if (row.madeValue != nullptr) lead += " " + row.madeValue();
        else if (row.value != nullptr) lead += std::string(" ") + _(row.value);
        usage += optionHelp(lead, _(row.help), 30);
    }
    // The ranges are spelled out in the text, so a change to what is drawn by default has to be
    // made here as well.
    usage += _("By default each variant's M, N, AlphaP, BettaP, AlphaC, BettaC and dfi are\n"
               "drawn, lengths in tenths: semi-axes from 1.5 to 3.5 (the trochoid's M whole, 3\n"
               "to 7 but 4, its N from 1 to 2.5), the centre within 1.5 to 2.5, the pole within\n"
               "1 to 3 and inside the inner half of the cam, dfi from 20 to 40; an ellipse's\n"
               "semi-axes differ by at least 0.5 and the larger is at most twice the smaller.\n"
               "Checked for these ranges: the exact motion is defined over the whole turn, and\n"
               "the largest velocity is neither near zero nor more than five times the typical\n"
               "one. A value or range given with --set replaces the default and lifts the checks\n"
               "that involve it. The outputs are all written, or none.\n");
    return usage;
}

// A const at namespace scope is local to its file by default; the extern declaration in the header
// is what lets other files link to this one.
const char* const CLASS_VERSION_LINE = "camsim-classset " CAMSIM_VERSION "\n";

// The variant's values join the page's own query, before a fragment (the page reads none from
// one), and the class's language takes the place of a lang= the page's address names.
std::string variantAddress(const std::string& page, const Variant& v, ScreenLanguage language) {
    // The fragment is cut off first, so that a "?" inside it is not taken for the start of the
    // query. Say the page is "p?lang=en&a=1#top": "#top" is put aside, "lang=en" dropped and "a=1"
    // kept, giving "p?a=1&", then the variant's values, the class's lang= and "#top" again.
    const std::size_t hash = page.find('#');
    const std::string fragment = hash == std::string::npos ? std::string() : page.substr(hash);
    // A view into `page` itself, not into a temporary string, so the parts cut from it below stay
    // valid.
    const std::string_view beforeFragment = std::string_view(page).substr(0, hash);
    const std::size_t question = beforeFragment.find('?');
    std::string address = std::string(beforeFragment.substr(0, question)) + '?';
    for (std::string_view query = question == std::string_view::npos ? "" : beforeFragment.substr(question + 1);
         !query.empty();) {
        // Without a further "&" find gives npos, and min makes the last part run to the end.
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view part = query.substr(0, end);
        // Empty parts, as in "a=1&&b=2", go too. Each part kept brings its own "&", so "variant="
        // can follow directly.
        if (!part.empty() && part != "lang" && part.substr(0, 5) != "lang=") address += std::string(part) + '&';
        // The last part has no "&" to skip; min keeps remove_prefix, which must not pass the end,
        // within the view.
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    address += "variant=" + std::to_string(v.number) + (v.trochoid ? "&profile=1" : "&profile=0");
    for (const auto& [field, value] : v.values) {
        address += std::string("&") + fieldName(field) + "=";
        appendNumber(address, value);
    }
    return address + "&lang=" + classTexts(language).code + fragment;
}
