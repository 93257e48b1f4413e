// The command line of camsim-replay.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/start_values.h"
#include "core/sim_state.h"
#include "host/headless/headless_host.h"

// A start value for one field of the state, applied right after the initial state is set.
using Setting = StartValue;

enum class PageChoice { shown, drawn };

struct ReplayOptions {
    std::vector<ScriptedKey> script;
    long frames = 600;
    double frameTime = 1.0 / 60.0;
    double startTime = 43200.0;
    std::vector<Setting> settings;
    std::string pngFile;
    std::string textFile;
    std::string traceFile;
    std::string historyFile;
    PageChoice page = PageChoice::shown;
    std::string exactFile;
    bool summary = false;
    std::string gifFile;
    long gifEvery = 1;
    bool gifFourByThree = false;
    bool pngFourByThree = false;
    bool help = false;     // -h or --help: print the usage
    bool version = false;  // --version: print the name and version
};

// An output named on the command line: the option and its file, "-" for standard output.
struct NamedOutput {
    const char* option;
    const std::string* file;
};

// The outputs asked for, in the order of the options' table.
std::vector<NamedOutput> namedOutputs(const ReplayOptions& options);

// The name that stands for standard output.
constexpr std::string_view STANDARD_OUTPUT = "-";

struct ParsedOptions {
    ReplayOptions options;
    // Empty when the command line is sound; otherwise one line naming the fault and what would be
    // valid, ending with a pointer to --help.
    std::string error;
};

ParsedOptions parseOptions(const std::vector<std::string_view>& args);

// The message with its control bytes, line breaks included, shown as \xNN: always one line.
std::string oneLine(const std::string& message);


extern const char* const USAGE;
// Ends every refusal of a command line.
constexpr const char* HELP_POINTER = "; see camsim-replay --help";
// "camsim-replay" and the project's version, one line.
extern const char* const VERSION_LINE;
