#include "tools/replay/options.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "host/headless/key_script.h"

const char* const USAGE =
    "Usage: camsim-replay [--keys SCRIPT] [--frames N] [--frame-time S] [--start-time S]\n"
    "                     [--set NAME=VALUE]... [--png FILE] [--text FILE] [--page shown|drawn]\n"
    "                     [--trace FILE] [--history FILE] [--exact FILE] [--summary]\n"
    "                     [--gif FILE] [--gif-every K] [--gif-aspect native|4:3]\n"
    "Runs camsim from its title screen on a virtual display, keyboard and clock.\n"
    "  --keys SCRIPT      key presses: KEY, KEY*COUNT or FRAME:KEY[*COUNT], separated by spaces;\n"
    "                     KEY is a character or space enter esc tab backspace up down left right f1..f12\n"
    "  --frames N         stop after simulation frame N (600)\n"
    "  --frame-time S     virtual seconds each key poll takes (1/60)\n"
    "  --start-time S     virtual time of day at start, seconds since midnight (43200)\n"
    "  --set NAME=VALUE   start value of dfi, AlphaP, BettaP, AlphaC, BettaC, M, N, A, B, profile, graphMode\n"
    "  --png FILE         the page as a 640 x 350 PNG picture\n"
    "  --text FILE        the text of the page, one line of 80 characters per text row\n"
    "  --page shown|drawn the page that --png and --text write (shown)\n"
    "  --trace FILE       CSV of the state after every frame\n"
    "  --history FILE     CSV of the six history tables at the end\n"
    "  --exact FILE       CSV of every frame's position, velocity and acceleration beside the exact values\n"
    "  --summary          after the run, the largest and mean error of each over the last whole turn\n"
    "  --gif FILE         the shown page as an animated GIF, frame delays from the virtual clock\n"
    "  --gif-every K      every K-th frame into the GIF (1)\n"
    "  --gif-aspect native|4:3  640 x 350 (native), or 640 x 480 with rows repeated\n";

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

std::string parseSetting(std::string_view text, ReplayOptions& options) {
    const StartValueParse parsed = parseStartValue(text);
    if (parsed.fault == StartValueFault::unknownName) return "--set of an unknown name: " + std::string(text);
    if (parsed.fault == StartValueFault::badValue) return "bad value for --set: " + std::string(text);
    options.settings.push_back(parsed.start);
    return {};
}

const std::string_view VALUE_OPTIONS[] = {"--keys", "--frames", "--frame-time", "--start-time", "--set",
                                          "--png", "--text", "--page", "--trace", "--history",
                                          "--exact", "--gif", "--gif-every", "--gif-aspect"};

bool isValueOption(std::string_view name) {
    for (std::string_view known : VALUE_OPTIONS)
        if (name == known) return true;
    return false;
}

// Applies one option with its value; returns the error, empty when sound.
std::string applyOption(std::string_view name, std::string_view value, ReplayOptions& options) {
    const auto bad = [&] { return "bad value for " + std::string(name) + ": " + std::string(value); };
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
        if (value == "native") options.gifFourByThree = false;
        else if (value == "4:3") options.gifFourByThree = true;
        else return bad();
    } else {
        if (value.empty()) return std::string(name) + " needs a file name";
        std::string& file = name == "--png"    ? options.pngFile
                            : name == "--text" ? options.textFile
                            : name == "--trace" ? options.traceFile
                            : name == "--exact" ? options.exactFile
                            : name == "--gif"   ? options.gifFile
                                                : options.historyFile;
        file = std::string(value);
    }
    return {};
}

ParsedOptions parseArguments(const std::vector<std::string_view>& args) {
    ParsedOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        if (name == "--help") {
            parsed.options.help = true;
            return parsed;
        }
        if (name == "--summary") {
            parsed.options.summary = true;
            continue;
        }
        if (name.substr(0, 2) != "--") {
            parsed.error = "unexpected argument: " + std::string(name);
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
        if (!isValueOption(name)) {
            parsed.error = "unknown option: " + std::string(name);
            return parsed;
        }
        if (!joined) {
            if (i + 1 == args.size()) {
                parsed.error = std::string(name) + " needs a value";
                return parsed;
            }
            value = args[++i];
        }
        parsed.error = applyOption(name, value, parsed.options);
        if (!parsed.error.empty()) return parsed;
    }
    return parsed;
}

}  // namespace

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
    parsed.error = oneLine(parsed.error);
    return parsed;
}

void applySettings(SimState& s, const std::vector<Setting>& settings) {
    for (const Setting& setting : settings) applyStartValue(s, setting);
}
