// The command line of camsim-replay.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/start_values.h"
#include "core/sim_state.h"
#include "display/language.h"
#include "host/headless/headless_host.h"
#include "tools/replay/output_file.h"
#include "tools/replay/outputs.h"
#include "tools/replay/plot.h"

// A start value for one field of the state, applied right after the initial state is set.
using Setting = StartValue;

enum class PageChoice { shown, drawn };

struct ReplayOptions {
    std::vector<ScriptedKey> script;
    long frames = 600;
    double frameTime = 1.0 / 60.0;
    double startTime = 43200.0;
    std::vector<Setting> settings;
    // The file of each output in the order of OUTPUTS: empty when not asked for, "-" for
    // standard output (always, for an output that names no file).
    std::vector<std::string> outputFiles = std::vector<std::string>(OUTPUT_COUNT);
    PageChoice page = PageChoice::shown;
    PictureAspect pngAspect = PictureAspect::native;
    ScreenLanguage language = ScreenLanguage::russian;  // --lang: of the screens' texts
    FigureFormat figureFormat = FigureFormat::svg;  // --plot: by its file's name
    long gifEvery = 1;
    PictureAspect gifAspect = PictureAspect::native;
    bool help = false;     // -h or --help: print the usage
    bool version = false;  // --version: print the name and version
};

// An output asked for: its row of OUTPUTS and its file.
struct NamedOutput {
    int index;
    const char* option;
    const std::string* file;
};

// The outputs asked for, in the order of OUTPUTS.
std::vector<NamedOutput> namedOutputs(const ReplayOptions& options);

struct ParsedOptions {
    ReplayOptions options;
    // Empty when the command line is sound; otherwise one line naming the fault and what would be
    // valid, ending with a pointer to --help.
    std::string error;
};

ParsedOptions parseOptions(const std::vector<std::string_view>& args);
// Two outputs written onto one file would leave only the last: the refusal of such a command
// line (the names are looked up in the file system), or empty.
std::string sharedFileRefusal(const ReplayOptions& options);


// The usage that --help prints.
std::string usageText();
// The options of the outputs, "--png, --text, … and --gif", for messages.
std::string outputOptionList();
// Ends every refusal of a command line: "; see camsim-replay --help".
const char* helpPointer();
// "camsim-replay" and the project's version, one line.
extern const char* const VERSION_LINE;
