#include "tools/replay/options.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "host/headless/key_script.h"

const char* const USAGE =
    "Usage: camsim-replay [--keys SCRIPT] [--frames N] [--frame-time S] [--start-time S]\n"
    "                     [--set NAME=VALUE]... [--png FILE] [--png-aspect native|4:3] [--text FILE]\n"
    "                     [--page shown|drawn] [--trace FILE] [--history FILE] [--exact FILE]\n"
    "                     [--summary] [--gif FILE] [--gif-every K] [--gif-aspect native|4:3]\n"
    "       camsim-replay -h | --help | --version\n"
    "Runs camsim from its title screen on a virtual display, keyboard and clock.\n"
    "  --keys SCRIPT      key presses: KEY, KEY*COUNT or FRAME:KEY[*COUNT], separated by spaces;\n"
    "                     KEY is a character or (in any case) space enter esc tab backspace\n"
    "                     up down left right f1 ... f12\n"
    "  --frames N         stop after simulation frame N (600)\n"
    "  --frame-time S     virtual seconds each key poll takes (1/60)\n"
    "  --start-time S     virtual time of day at start, seconds since midnight (43200)\n"
    "  --set NAME=VALUE   start value of dfi, AlphaP, BettaP, AlphaC, BettaC, M, N, A, B, profile, graphMode\n"
    "  --png FILE         the page as a PNG picture\n"
    "  --png-aspect native|4:3  640 x 350 (native), or 640 x 480 with rows repeated\n"
    "  --text FILE        the text of the page, one line of 80 characters per text row\n"
    "  --page shown|drawn the page that --png and --text write (shown)\n"
    "  --trace FILE       CSV of the state after every frame\n"
    "  --history FILE     CSV of the six history tables at the end\n"
    "  --exact FILE       CSV of every frame's position, velocity and acceleration beside the exact values\n"
    "  --summary          after the run, the largest and mean error of each over the last whole turn\n"
    "  --gif FILE         the shown page as an animated GIF, frame delays from the virtual clock\n"
    "  --gif-every K      every K-th frame into the GIF (1)\n"
    "  --gif-aspect native|4:3  640 x 350 (native), or 640 x 480 with rows repeated\n"
    "  -h, --help         this text\n"
    "  --version          the name and version\n"
    "A FILE of - is standard output, for one output at most. Messages go to standard error.\n";

const char* const VERSION_LINE = "camsim-replay " CAMSIM_VERSION "\n";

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

bool parseAspect(std::string_view text, bool& fourByThree) {
    if (text != "native" && text != "4:3") return false;
    fourByThree = text == "4:3";
    return true;
}

// One option that takes a value, and what a valid value is.
struct ValueOption {
    std::string_view name;
    const char* valid;
};

const char* const A_FILE = "a file name, or - for standard output";

const ValueOption VALUE_OPTIONS[] = {
    {"--keys", KEY_TOKEN_RULE},
    {"--frames", "a whole number 0 or more"},
    {"--frame-time", "a number of seconds above 0"},
    {"--start-time", "seconds since midnight, 0 or more and below 86400"},
    {"--set", "NAME=VALUE"},
    {"--png", A_FILE},
    {"--png-aspect", "native or 4:3"},
    {"--text", A_FILE},
    {"--page", "shown or drawn"},
    {"--trace", A_FILE},
    {"--history", A_FILE},
    {"--exact", A_FILE},
    {"--gif", A_FILE},
    {"--gif-every", "a whole number 1 or more"},
    {"--gif-aspect", "native or 4:3"},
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

std::string* outputFile(std::string_view name, ReplayOptions& options) {
    if (name == "--png") return &options.pngFile;
    if (name == "--text") return &options.textFile;
    if (name == "--trace") return &options.traceFile;
    if (name == "--history") return &options.historyFile;
    if (name == "--exact") return &options.exactFile;
    return &options.gifFile;
}

// Applies one option with its value; returns the error, empty when sound.
std::string applyOption(const ValueOption& option, std::string_view value, ReplayOptions& options) {
    const std::string_view name = option.name;
    const auto bad = [&] {
        return "bad value for " + std::string(name) + ": " + std::string(value) + " (" + option.valid + ")";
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
    } else if (name == "--gif-every") {
        if (!parseFrames(value, options.gifEvery) || options.gifEvery == 0) return bad();
    } else if (name == "--gif-aspect") {
        if (!parseAspect(value, options.gifFourByThree)) return bad();
    } else if (name == "--png-aspect") {
        if (!parseAspect(value, options.pngFourByThree)) return bad();
    } else {
        if (value.empty()) return std::string(name) + " needs a file name (" + option.valid + ")";
        *outputFile(name, options) = std::string(value);
    }
    return {};
}

// Two outputs cannot share standard output, nor can an output share it with --summary.
std::string standardOutputConflict(const ReplayOptions& options) {
    const char* first = options.summary ? "--summary" : nullptr;
    for (const NamedOutput& output : namedOutputs(options)) {
        if (*output.file != STANDARD_OUTPUT) continue;
        if (first != nullptr)
            return std::string(first) + " and " + output.option +
                   " both write to standard output (-); name a file for one of them";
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
        if (name == "--summary") {
            parsed.options.summary = true;
            continue;
        }
        if (name.substr(0, 2) != "--") {
            parsed.error = "unexpected argument: " + std::string(name) +
                           " (options begin with --, and every file follows its option)";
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
        const ValueOption* option = valueOption(name);
        if (option == nullptr) {
            parsed.error = "unknown option: " + std::string(name);
            return parsed;
        }
        if (!joined) {
            if (i + 1 == args.size()) {
                parsed.error = std::string(name) + " needs a value (" + option->valid + ")";
                return parsed;
            }
            value = args[++i];
        }
        parsed.error = applyOption(*option, value, parsed.options);
        if (!parsed.error.empty()) return parsed;
    }
    parsed.error = standardOutputConflict(parsed.options);
    return parsed;
}

}  // namespace

std::vector<NamedOutput> namedOutputs(const ReplayOptions& options) {
    const NamedOutput all[] = {{"--png", &options.pngFile},     {"--text", &options.textFile},
                               {"--trace", &options.traceFile}, {"--history", &options.historyFile},
                               {"--exact", &options.exactFile}, {"--gif", &options.gifFile}};
    std::vector<NamedOutput> named;
    for (const NamedOutput& output : all)
        if (!output.file->empty()) named.push_back(output);
    return named;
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
    if (!parsed.error.empty()) parsed.error = oneLine(parsed.error) + HELP_POINTER;
    return parsed;
}


