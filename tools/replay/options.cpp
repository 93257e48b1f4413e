#include "tools/replay/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/messages.h"
#include "core/state_fields.h"
#include "host/headless/key_script.h"

namespace {

const char* const USAGE_HEAD = N_(
    "Usage: camsim-replay [OPTION]...\n"
    "       camsim-replay -h | --help | --version\n"
    "Runs camsim from its title screen on a virtual display, keyboard and clock.\n"
    "The title waits for a key: --keys \"x 1\" leaves it and starts the simulation.\n");

// The options but for the outputs, which follow from their table: the lead and its help.
struct UsageLine {
    const char* lead;
    const char* help;
};

const UsageLine USAGE_OPTIONS[] = {
    {N_("  --keys SCRIPT"), N_("key presses: KEY, KEY*COUNT or FRAME:KEY[*COUNT], separated by spaces; KEY is a "
                           "character or (in any case) space enter esc tab backspace up down left right f1 ... f12")},
    {"  --frames N", N_("stop after simulation frame N (600)")},
    {"  --frame-time S", N_("virtual seconds each key poll takes (1/60)")},
    {"  --start-time S", N_("virtual time of day at start, seconds since midnight (43200)")},
    {N_("  --set NAME=VALUE"), nullptr},  // the settable fields' names
    {"  --page shown|drawn", N_("the page that --png and --text write (shown)")},
    {"  --lang ru|en", N_("the language of the screens' texts: Russian (ru) or English")},
    {"  --png-aspect native|4:3", N_("640 x 350 (native), or 640 x 480 with rows repeated")},
    {"  --gif-every K", N_("every K-th frame into the GIF (1)")},
    {"  --gif-aspect native|4:3", N_("640 x 350 (native), or 640 x 480 with rows repeated")},
    {"  -h, --help", N_("this text")},
    {"  --version", N_("the name and version")},
};

constexpr std::size_t HELP_COLUMN = 21;

}  // namespace

std::string usageText() {
    std::string usage = _(USAGE_HEAD);
    for (const UsageLine& line : USAGE_OPTIONS) {
        const std::string help = line.help != nullptr
                                     ? _(line.help)
                                     : formatted(_("start value of one of %s"), settableFieldNames().c_str());
        usage += optionHelp(_(line.lead), help, HELP_COLUMN);
    }
    usage += _("Outputs (a FILE of - is standard output, for one output at most):\n");
    for (const OutputRow& row : OUTPUTS)
        usage += optionHelp(std::string("  ") + row.option + (row.namesFile ? _(" FILE") : ""), _(row.help), HELP_COLUMN);
    return usage + _("Messages go to standard error.\n");
}

std::string outputOptionList() {
    std::string list;
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        // TRANSLATORS: before the last of a list of options.
        list += std::string(i == 0 ? "" : i + 1 == OUTPUT_COUNT ? _(" and ") : ", ") + OUTPUTS[i].option;
    return list;
}

const char* const VERSION_LINE = "camsim-replay " CAMSIM_VERSION "\n";

const char* helpPointer() { return _("; see camsim-replay --help"); }

namespace {

bool parseDouble(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && at == end && std::isfinite(value);
}

bool parseFrames(std::string_view text, long& value) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && at == end && value >= 0;
}

bool parseAspect(std::string_view text, PictureAspect& aspect) {
    if (text != "native" && text != "4:3") return false;
    aspect = text == "4:3" ? PictureAspect::fourByThree : PictureAspect::native;
    return true;
}

// One option that takes a value, and what a valid value is.
struct ValueOption {
    std::string_view name;
    const char* valid;
};

const char* const A_FILE = N_("a file name, or - for standard output");

const ValueOption VALUE_OPTIONS[] = {
    {"--keys", KEY_TOKEN_RULE},  // translated where it is used
    {"--frames", N_("a whole number 0 or more")},
    {"--frame-time", N_("a number of seconds above 0")},
    {"--start-time", N_("seconds since midnight, 0 or more and below 86400")},
    {"--set", "NAME=VALUE"},
    {"--page", N_("shown or drawn")},
    {"--lang", N_("ru or en")},
    {"--png-aspect", N_("native or 4:3")},
    {"--gif-every", N_("a whole number 1 or more")},
    {"--gif-aspect", N_("native or 4:3")},
};

const ValueOption* valueOption(std::string_view name) {
    for (const ValueOption& known : VALUE_OPTIONS)
        if (name == known.name) return &known;
    return nullptr;
}

std::string parseSetting(std::string_view text, ReplayOptions& options) {
    const StartValueParse parsed = parseStartValue(text);
    if (parsed.fault != StartValueFault::none) return setRefusal(text, parsed);
    options.settings.push_back(parsed.start);
    return {};
}

// The output's row in OUTPUTS, or -1 for a name that is none.
int outputIndex(std::string_view name) {
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        if (name == OUTPUTS[i].option) return i;
    return -1;
}

// Applies one option with its value; returns the error, empty when sound.
std::string applyOption(const ValueOption& option, std::string_view value, ReplayOptions& options) {
    const std::string_view name = option.name;
    const auto bad = [&] {
        return formatted(_("bad value for %s: %s (%s)"), std::string(name).c_str(), std::string(value).c_str(),
                         _(option.valid));
    };
    if (name == "--keys") {
        KeyScriptResult parsed = parseKeyScript(value);
        if (!parsed.error.empty()) return "--keys: " + parsed.error;
        options.script = std::move(parsed.keys);
    } else if (name == "--frames") {
        if (!parseFrames(value, options.frames)) return bad();
    } else if (name == "--frame-time") {
        if (!parseDouble(value, options.frameTime) || options.frameTime <= 0) return bad();
    } else if (name == "--start-time") {
        if (!parseDouble(value, options.startTime) || options.startTime < 0 || options.startTime >= 86400)
            return bad();
    } else if (name == "--set") {
        return parseSetting(value, options);
    } else if (name == "--page") {
        if (value == "shown") options.page = PageChoice::shown;
        else if (value == "drawn") options.page = PageChoice::drawn;
        else return bad();
    } else if (name == "--lang") {
        if (!screenLanguageNamed(value, options.language)) return bad();
    } else if (name == "--gif-every") {
        if (!parseFrames(value, options.gifEvery) || options.gifEvery == 0) return bad();
    } else if (name == "--gif-aspect") {
        if (!parseAspect(value, options.gifAspect)) return bad();
    } else if (name == "--png-aspect") {
        if (!parseAspect(value, options.pngAspect)) return bad();
    }
    return {};
}

// Two outputs cannot share standard output.
std::string standardOutputConflict(const ReplayOptions& options) {
    const char* first = nullptr;
    for (const NamedOutput& output : namedOutputs(options)) {
        if (*output.file != STANDARD_OUTPUT) continue;
        if (first != nullptr)
            return formatted(_("%s and %s both write to standard output (-); name a file for one of them"), first,
                             output.option);
        first = output.option;
    }
    return {};
}

ParsedOptions parseArguments(const std::vector<std::string_view>& args) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        if (name == "--help" || name == "-h") {
            parsed.options.help = true;
            return parsed;
        }
        if (name == "--version") {
            parsed.options.version = true;
            return parsed;
        }
        if (name.substr(0, 2) != "--") {
            parsed.error = formatted(_("unexpected argument: %s (options begin with --, and every file follows its "
                                       "option)"),
                                     std::string(name).c_str());
            return parsed;
        }
        // The value follows as the next argument, or after "=" in the same one.
        std::string_view value;
        const std::size_t equals = name.find('=');
        const bool joined = equals != std::string_view::npos;
        if (joined) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const int output = outputIndex(name);
        if (output >= 0 && !OUTPUTS[output].namesFile) {
            if (joined) {
                parsed.error = formatted(_("%s takes no value"), std::string(name).c_str());
                return parsed;
            }
            parsed.options.outputFiles[output] = STANDARD_OUTPUT;
            continue;
        }
        const ValueOption* option = valueOption(name);
        if (option == nullptr && output < 0) {
            parsed.error = formatted(_("unknown option: %s"), std::string(name).c_str());
            return parsed;
        }
        const char* valid = _(option != nullptr ? option->valid : A_FILE);
        if (!joined) {
            if (i + 1 == args.size()) {
                parsed.error = formatted(_("%s needs a value (%s)"), std::string(name).c_str(), valid);
                return parsed;
            }
            value = args[++i];
        }
        if (option != nullptr) {
            parsed.error = applyOption(*option, value, parsed.options);
            if (!parsed.error.empty()) return parsed;
        } else if (value.empty()) {
            parsed.error = formatted(_("%s needs a file name (%s)"), std::string(name).c_str(), valid);
            return parsed;
        } else if (OUTPUTS[output].acceptsFile != nullptr && !OUTPUTS[output].acceptsFile(value)) {
            parsed.error = formatted(_("bad value for %s: %s (%s)"), std::string(name).c_str(),
                                     std::string(value).c_str(), _(OUTPUTS[output].validFile));
            return parsed;
        } else {
            parsed.options.outputFiles[output] = std::string(value);
        }
    }
    parsed.error = standardOutputConflict(parsed.options);
    return parsed;
}

}  // namespace

std::vector<NamedOutput> namedOutputs(const ReplayOptions& options) {
    std::vector<NamedOutput> named;
    for (int i = 0; i < OUTPUT_COUNT; ++i)
        if (!options.outputFiles[i].empty()) named.push_back({i, OUTPUTS[i].option, &options.outputFiles[i]});
    return named;
}

std::string sharedFileRefusal(const ReplayOptions& options) {
    const std::vector<NamedOutput> named = namedOutputs(options);
    for (std::size_t i = 0; i < named.size(); ++i)
        for (std::size_t j = i + 1; j < named.size(); ++j)
            if (*named[i].file != STANDARD_OUTPUT && sameTarget(*named[i].file, *named[j].file))
                return formatted(_("%s and %s both name the file %s (each output needs its own file)"),
                                 named[i].option, named[j].option, oneLine(*named[j].file).c_str()) +
                       helpPointer();
    return {};
}

// An argument quoted in a message may hold line breaks or other control bytes: they are shown
// escaped, so that every message stays one line.
std::string oneLine(const std::string& message) {
    std::string line;
    for (char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            line += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        line += escaped;
    }
    return line;
}

ParsedOptions parseOptions(const std::vector<std::string_view>& args) {
    ParsedOptions parsed = parseArguments(args);
    if (!parsed.error.empty()) parsed.error = oneLine(parsed.error) + helpPointer();
    return parsed;
}


