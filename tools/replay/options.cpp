/*
 * Turns camsim-replay's arguments into a ReplayOptions or a one-line refusal, and builds the usage
 * from the same tables, OPTIONS and OUTPUTS, that the parser searches. parseOptions runs
 * parseArguments, which walks the arguments once, lets the matching row write into the options,
 * and stops at the first refusal. Checks that need the whole command line (two outputs on standard
 * output, a GIF without frames) come after the walk. sharedFileRefusal stands apart because it
 * asks the file system, and main calls it once parsing has succeeded. A reader may store a value
 * before refusing it, so the options count only when the error is empty.
 */
#include "tools/replay/options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "app/language_choices.h"
#include "messages/messages.h"
#include "core/state_fields.h"
#include "display/keyboard.h"
#include "host/headless/key_script.h"

namespace {

// from_chars skips no spaces and takes no plus sign, and `at == end` refuses trailing text: "12x"
// stops at the x. "-1" is read in full and then refused by its sign, so `value` may have changed
// on a refusal.
bool parseFrames(std::string_view text, long& value) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && at == end && value >= 0;
}

// The aspect is left as it was when the text is refused.
bool parseAspect(std::string_view text, PictureAspect& aspect) {
    if (text != "native" && text != "4:3") return false;
    aspect = text == "4:3" ? PictureAspect::fourByThree : PictureAspect::native;
    return true;
}

// A text of an option's row: a message (translated when shown), or one made from the program's
// own lists.
struct OptionText {
    // Kept untranslated: the table is built before main calls setUpMessages, so textOf translates
    // at the time of use.
    const char* message = nullptr;
    std::string (*made)() = nullptr;
};

// One of the two must be set, since a text with neither would call a null pointer. The rows
// without a value have an empty `value` and `valid`, so callers check takesValue before they ask
// for these.
std::string textOf(const OptionText& text) { return text.message != nullptr ? _(text.message) : text.made(); }

// Declared ahead because the taker's type names the row and the row holds a taker.
struct OptionRow;
// Takes the option's value into the options: the refusal, or empty when the value was taken.
using OptionTaker = std::string (*)(const OptionRow& row, std::string_view value, ReplayOptions& options);

// camsim-replay's options but for the outputs (which are the rows of OUTPUTS), in the usage's
// order: the option, the name of its value in the usage (none: it takes no value and is
// answered at once), its help, what a valid value is, and how the value is taken.
struct OptionRow {
    const char* option;
    const char* shortOption;  // null: none
    OptionText value;
    OptionText help;
    // Quoted in brackets both when the value is missing and when it is refused.
    OptionText valid;
    OptionTaker take;
};

// The value's text in the usage decides this: a row without one ends the parsing as soon as it is
// met.
bool takesValue(const OptionRow& row) { return row.value.message != nullptr || row.value.made != nullptr; }

using ValueReader = bool (*)(std::string_view value, ReplayOptions& options);

// What a refused value of a number lacks, as numberHint says it, where the right form would be
// read by the same option; and a whole number too large for any count, with the largest.
std::string valueHint(ValueReader read, std::string_view value) {
    // The trial goes into a fresh ReplayOptions, so that the real options keep their values.
    // Seventeen significant digits carry a double exactly, and a whole number such as 600 prints
    // without a point, so parseFrames can read it back.
    const std::string hint = numberHint(value, [read](double number) {
        ReplayOptions probe;
        return read(formatted("%.17g", number), probe);
    });
    long count = 0;
    const auto [at, ec] = std::from_chars(value.data(), value.data() + value.size(), count);
    // On overflow from_chars still moves past all the digits, so reaching the end tells a number
    // that is merely too large from one with other text behind it. With a 64-bit long,
    // 9223372036854775808 gets the limit added, while the same digits followed by an x do not.
    if (hint.empty() && ec == std::errc::result_out_of_range && at == value.data() + value.size())
        return formatted(_("; at most %ld"), std::numeric_limits<long>::max());
    return hint;
}

// A value read by `read`, refused with the option's rule and what the value lacks.
template <ValueReader read>
std::string byRule(const OptionRow& row, std::string_view value, ReplayOptions& options) {
    // The reader is a template argument, so each instance is a plain function that fits
    // OptionTaker and many rows can share this one body.
    if (read(value, options)) return {};
    // The value is copied into a string because a string_view need not end in the null that %s
    // looks for.
    return formatted(_("bad value for %s: %s (%s%s)"), row.option, std::string(value).c_str(), textOf(row.valid).c_str(),
                     valueHint(read, value).c_str());
}

// An option without a value, answered at once: what it asks for.
template <bool ReplayOptions::*asks>
std::string answered(const OptionRow&, std::string_view, ReplayOptions& options) {
    options.*asks = true;
    return {};
}

bool readFrames(std::string_view value, ReplayOptions& options) { return parseFrames(value, options.frames); }
// A NaN would fail the comparison too, so it is refused like zero and negative times.
bool readFrameTime(std::string_view value, ReplayOptions& options) {
    return readNumber(value, options.frameTime) && options.frameTime > 0;
}
// A day has 86400 seconds, so 86399.5 is taken and 86400, the next midnight, is refused.
bool readStartTime(std::string_view value, ReplayOptions& options) {
    return readNumber(value, options.startTime) && options.startTime >= 0 && options.startTime < 86400;
}
bool readPage(std::string_view value, ReplayOptions& options) {
    if (value != "shown" && value != "drawn") return false;
    options.page = value == "shown" ? PageChoice::shown : PageChoice::drawn;
    return true;
}
bool readLanguage(std::string_view value, ReplayOptions& options) {
    return screenLanguageNamed(value, options.language);
}
bool readPngAspect(std::string_view value, ReplayOptions& options) { return parseAspect(value, options.pngAspect); }
// Zero is refused here, though parseFrames takes it for --frames.
bool readGifEvery(std::string_view value, ReplayOptions& options) {
    return parseFrames(value, options.gifEvery) && options.gifEvery > 0;
}
bool readGifAspect(std::string_view value, ReplayOptions& options) { return parseAspect(value, options.gifAspect); }

// The two options whose refusals say more than the rule.
std::string takeKeys(const OptionRow&, std::string_view value, ReplayOptions& options) {
    // A second --keys replaces the first script, unlike --set, whose values add up.
    KeyScriptResult parsed = parseKeyScript(value);
    if (!parsed.error.empty()) return "--keys: " + parsed.error;
    options.script = std::move(parsed.keys);
    return {};
}
std::string takeSetting(const OptionRow&, std::string_view value, ReplayOptions& options) {
    const StartValueParse parsed = parseStartValue(value);
    if (parsed.fault != StartValueFault::none) return setRefusal(value, parsed);
    // Kept in the order of the command line; a field named twice is entered twice.
    options.settings.push_back(parsed.start);
    return {};
}

// The texts made from the program's lists: the key names, the settable fields, the languages.
std::string keysHelp() {
    return formatted(_("key presses: KEY, KEY*COUNT or FRAME:KEY[*COUNT], separated by spaces, %ld presses at most; "
                       "KEY is a character or (in any case) %s"),
                     MAX_SCRIPT_PRESSES, scriptKeyNames().c_str());
}
std::string settingHelp() { return formatted(_("start value of one of %s"), settableFieldNames().c_str()); }
// OptionText::made takes no argument, so this wrapper supplies the separator, the same as in
// "shown|drawn".
std::string languageNames() { return screenLanguageNames("|"); }
std::string languageHelp() {
    return formatted(_("the language of the screens' texts: %s"), screenLanguageTitles().c_str());
}
std::string languageChoice() { return screenLanguageChoice(); }

// The defaults quoted in the help are plain text: 600, 1/60, 43200 and the rest must be changed
// together with the initial values in ReplayOptions.
const OptionRow OPTIONS[] = {
    {"--keys", nullptr, {N_("SCRIPT")}, {nullptr, keysHelp}, {nullptr, keyTokenRule}, takeKeys},
    {"--frames", nullptr, {"N"}, {N_("stop after simulation frame N (default 600)")}, {N_("a whole number 0 or more")},
     byRule<readFrames>},
    {"--frame-time", nullptr, {"S"}, {N_("virtual seconds each key poll takes (default 1/60)")},
     {N_("a number of seconds above 0")}, byRule<readFrameTime>},
    {"--start-time", nullptr, {"S"}, {N_("virtual time of day at start, seconds since midnight (default 43200)")},
     {N_("seconds since midnight, 0 or more and below 86400")}, byRule<readStartTime>},
    {"--set", nullptr, {N_("NAME=VALUE")}, {nullptr, settingHelp}, {N_("NAME=VALUE")}, takeSetting},
    {"--page", nullptr, {"shown|drawn"}, {N_("the page that --png and --text write (default shown)")}, {N_("shown or drawn")},
     byRule<readPage>},
    {"--lang", nullptr, {nullptr, languageNames}, {nullptr, languageHelp}, {nullptr, languageChoice},
     byRule<readLanguage>},
    {"--png-aspect", nullptr, {"native|4:3"},
     {N_("the size of --png's picture: 640 x 350 (native, the default), or 640 x 480 with rows repeated")},
     {N_("native or 4:3")}, byRule<readPngAspect>},
    {"--gif-every", nullptr, {"K"}, {N_("every K-th frame into the GIF (default 1)")}, {N_("a whole number 1 or more")},
     byRule<readGifEvery>},
    {"--gif-aspect", nullptr, {"native|4:3"},
     {N_("the size of --gif's frames: 640 x 350 (native, the default), or 640 x 480 with rows repeated")},
     {N_("native or 4:3")}, byRule<readGifAspect>},
    {"--help", "-h", {}, {N_("this text")}, {}, answered<&ReplayOptions::help>},
    {"--version", nullptr, {}, {N_("the name and version")}, {}, answered<&ReplayOptions::version>},
};

// Gives "  --frames N" for a row with a value and "  -h, --help" for one with a short form.
std::string usageLead(const OptionRow& row) {
    std::string lead = "  ";
    if (row.shortOption != nullptr) lead += std::string(row.shortOption) + ", ";
    lead += row.option;
    if (takesValue(row)) lead += " " + textOf(row.value);
    return lead;
}

// Names must match in full, so "--frame" is not taken for "--frames". The pointer leads into the
// constant table and stays valid; null also covers the outputs, which have their own table.
const OptionRow* optionNamed(std::string_view name) {
    for (const OptionRow& row : OPTIONS)
        if (name == row.option || (row.shortOption != nullptr && name == row.shortOption)) return &row;
    return nullptr;
}

const char* const A_FILE = N_("a file name, or - for standard output");

// The output's row in OUTPUTS, or -1 for a name that is none.
int outputIndex(std::string_view name) {
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        if (name == OUTPUTS[i].option) return i;
    return -1;
}

// Each output is written once: a second mention of its option is refused, not taken for the first.
std::string outputGivenTwice(const ReplayOptions& options, int output) {
    // An empty entry means not asked for. Outputs that name no file store "-", so their repetition
    // is caught as well.
    if (options.outputFiles[output].empty()) return {};
    return formatted(_("%s is given twice (each output is written once)"), OUTPUTS[output].option);
}

// Two outputs cannot share standard output.
std::string standardOutputConflict(const ReplayOptions& options) {
    const char* first = nullptr;
    for (const NamedOutput& output : namedOutputs(options)) {
        // Only the spelling "-" is compared here; /dev/stdout beside it is left to
        // sharedFileRefusal.
        if (*output.file != STANDARD_OUTPUT) continue;
        if (first != nullptr)
            return formatted(_("%s and %s both write to standard output (-); name a file for one of them"), first,
                             output.option);
        first = output.option;
    }
    return {};
}

// A GIF that no frame would reach is refused before the run.
std::string emptyGif(const ReplayOptions& options) {
    // The index is used unchecked, so OUTPUTS must keep a row called --gif.
    const int gif = outputIndex("--gif");
    // With --frames 600, --gif-every 600 passes and 601 is refused; --frames 0 is refused even
    // with the default of 1.
    if (options.outputFiles[gif].empty() || options.gifEvery <= options.frames) return {};
    return formatted(_("--gif would hold no frame: --frames %ld is below --gif-every %ld"), options.frames,
                     options.gifEvery);
}

ParsedOptions parseArguments(const std::vector<std::string_view>& args) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        // The whole argument is looked up before the test for "--", which would turn -h away.
        const OptionRow* option = optionNamed(name);
        if (option != nullptr && !takesValue(*option)) {
            // Nothing after --help or --version is read, and the final checks are skipped, but a
            // fault before it has already ended the walk.
            parsed.error = option->take(*option, {}, parsed.options);
            return parsed;
        }
        // An empty argument and a lone "-" end here too; a lone "--" goes on and is refused as an
        // unknown option.
        if (name.substr(0, 2) != "--") {
            parsed.error = formatted(_("unexpected argument: %s (options begin with --, and every file follows its "
                                       "option)"),
                                     std::string(name).c_str());
            return parsed;
        }
        // The value follows as the next argument, or after "=" in the same one.
        std::string_view value;
        // The first "=" divides, so --set=NAME=VALUE gives --set the value NAME=VALUE.
        const std::size_t equals = name.find('=');
        const bool joined = equals != std::string_view::npos;
        if (joined) {
            // The value must be cut out first, because the next line shortens the name it is cut
            // from.
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        option = optionNamed(name);
        // Catches --help=x, which the lookup of the whole argument could not match.
        if (joined && option != nullptr && !takesValue(*option)) {
            parsed.error = formatted(_("option '%s' doesn't allow an argument"), std::string(name).c_str());
            return parsed;
        }
        const int output = outputIndex(name);
        if (output >= 0) {
            // Checked before the value is read, so a repeated output is refused for the repetition
            // whatever follows it.
            parsed.error = outputGivenTwice(parsed.options, output);
            if (!parsed.error.empty()) return parsed;
        }
        if (output >= 0 && !OUTPUTS[output].namesFile) {
            if (joined) {
                parsed.error = formatted(_("%s takes no value"), std::string(name).c_str());
                return parsed;
            }
            parsed.options.outputFiles[output] = STANDARD_OUTPUT;
            continue;
        }
        option = optionNamed(name);
        if ((option == nullptr || !takesValue(*option)) && output < 0) {
            parsed.error = formatted(_("unknown option: %s"), std::string(name).c_str());
            return parsed;
        }
        // An output has no row in OPTIONS, so the general file rule stands in for its valid value.
        const std::string valid = option == nullptr ? _(A_FILE) : textOf(option->valid);
        if (!joined) {
            if (i + 1 == args.size()) {
                parsed.error = formatted(_("%s needs a value (%s)"), std::string(name).c_str(), valid.c_str());
                return parsed;
            }
            // The next argument is taken whatever it looks like: after --keys, a following
            // --frames is read as the script. Advancing `i` keeps the loop from reading it again
            // as an option.
            value = args[++i];
        }
        if (option != nullptr) {
            parsed.error = option->take(*option, value, parsed.options);
            if (!parsed.error.empty()) return parsed;
        } else if (value.empty()) {
            // An empty name must not be stored, since it would read as an output that was not
            // asked for.
            parsed.error = formatted(_("%s needs a file name (%s)"), std::string(name).c_str(), valid.c_str());
            return parsed;
        } else if (OUTPUTS[output].takeFile != nullptr && !OUTPUTS[output].takeFile(value, parsed.options)) {
            // takeFile sees the name before it is recorded and may set other options from it;
            // where it is null, any name that is not empty is taken.
            parsed.error = formatted(_("bad value for %s: %s (%s)"), std::string(name).c_str(),
                                     std::string(value).c_str(), _(OUTPUTS[output].validFile));
            return parsed;
        } else {
            parsed.options.outputFiles[output] = std::string(value);
        }
    }
    // These wait for the last argument because --frames or --gif-every may follow --gif.
    parsed.error = standardOutputConflict(parsed.options);
    if (parsed.error.empty()) parsed.error = emptyGif(parsed.options);
    return parsed;
}

const char* const USAGE_HEAD = N_(
    "Usage: camsim-replay [OPTION]...\n"
    "       camsim-replay -h | --help | --version\n"
    "Runs camsim from its title screen on a virtual display, keyboard and clock.\n"
    "The title waits for a key: --keys \"x 1\" leaves it and starts the simulation.\n");

constexpr std::size_t HELP_COLUMN = 21;

}  // namespace

// The texts are translated during the call, so setUpMessages has to come first.
std::string usageText() {
    std::string usage = _(USAGE_HEAD);
    for (const OptionRow& row : OPTIONS) usage += optionHelp(usageLead(row), textOf(row.help), HELP_COLUMN);
    usage += _("Outputs (a FILE of - is standard output, for one output at most):\n");
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        usage += optionHelp(std::string("  ") + OUTPUTS[i].option + (OUTPUTS[i].namesFile ? _(" FILE") : ""),
                            _(OUTPUTS[i].help), HELP_COLUMN);
    return usage + _("Messages go to standard error.\n");
}

std::string outputOptionList() {
    std::string list;
    // Three outputs would give "--a, --b and --c". The test for the first comes before the test
    // for the last, so a single output gets no " and ".
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        // TRANSLATORS: before the last of a list of options.
        list += std::string(i == 0 ? "" : i + 1 == OUTPUT_COUNT ? _(" and ") : ", ") + OUTPUTS[i].option;
    return list;
}

// The pieces join into one literal at compile time, so CAMSIM_VERSION must itself be a string
// literal.
const char* const VERSION_LINE = "camsim-replay " CAMSIM_VERSION "\n";

const char* helpPointer() { return _("; see camsim-replay --help"); }


// The entries point into `options`, which must outlive them and keep its outputFiles unchanged.
std::vector<NamedOutput> namedOutputs(const ReplayOptions& options) {
    std::vector<NamedOutput> named;
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        if (!options.outputFiles[i].empty()) named.push_back({i, OUTPUTS[i].option, &options.outputFiles[i]});
    return named;
}

std::string sharedFileRefusal(const ReplayOptions& options) {
    const std::vector<NamedOutput> named = namedOutputs(options);
    // Each pair is compared once, and the first clash in the order of OUTPUTS is reported.
    for (std::size_t i = 0; i < named.size(); ++i)
        for (std::size_t j = i + 1; j < named.size(); ++j)
            if (sameTarget(*named[i].file, *named[j].file)) {
                // When the later output is "-", the earlier one's name is shown, so that the
                // message gives a name like /dev/stdout rather than a dash.
                const std::string& file = *named[*named[j].file == STANDARD_OUTPUT ? i : j].file;
                return formatted(_("%s and %s both name the file %s (each output needs its own file)"),
                                 named[i].option, named[j].option, oneLine(file).c_str()) +
                       helpPointer();
            }
    return {};
}

ParsedOptions parseOptions(const std::vector<std::string_view>& args) {
    ParsedOptions parsed = parseArguments(args);
    // A refusal may quote an argument that holds a line break, and ParsedOptions promises one
    // line. sharedFileRefusal adds the pointer itself, as its text does not pass through here.
    if (!parsed.error.empty()) parsed.error = oneLine(parsed.error) + helpPointer();
    return parsed;
}


