// camsim-replay: runs the real program on the headless host with a scripted keyboard and a
// virtual clock, and writes what it showed and computed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "host/headless/headless_run.h"
#include "tools/replay/csv.h"
#include "tools/replay/exact_recording.h"
#include "tools/replay/options.h"
#include "tools/replay/outputs.h"

namespace {

bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void reportWriteError(const AsideFile& aside) {
    std::fprintf(stderr, "camsim-replay: cannot write %s: %s\n", oneLine(targetName(aside)).c_str(),
                 std::strerror(errno));
}

struct Outputs {
    AsideFile png, text, trace, history, exact, gif;
};

void discardAll(const std::vector<AsideFile*>& files) {
    for (AsideFile* file : files) discardAside(*file);
}

// Opens every requested output aside and lists them in `files`; on failure reports it and
// leaves nothing behind.
bool openOutputs(const ReplayOptions& options, Outputs& out, std::vector<AsideFile*>& files) {
    const std::string* targets[] = {&options.pngFile,     &options.textFile,  &options.traceFile,
                                    &options.historyFile, &options.exactFile, &options.gifFile};
    AsideFile* asides[] = {&out.png, &out.text, &out.trace, &out.history, &out.exact, &out.gif};
    for (int i = 0; i < 6; ++i) {
        if (targets[i]->empty()) continue;
        files.push_back(asides[i]);
        if (!openAside(*asides[i], *targets[i])) {
            asides[i]->target = *targets[i];
            reportWriteError(*asides[i]);
            discardAll(files);
            return false;
        }
    }
    return true;
}

void writeHistory(AsideFile& aside, const SimState& s, CsvLine& line) {
    writeHistoryHeader(line);
    if (!flushLine(line, aside.file)) aside.failed = true;
    for (int i = 0; i < HISTORY_SIZE; ++i) {
        writeHistoryRow(line, i, s);
        if (!flushLine(line, aside.file)) aside.failed = true;
    }
}

// Every output or none: all are closed first, and renamed only when all are whole.
int commitOutputs(const std::vector<AsideFile*>& files) {
    bool whole = true;
    for (AsideFile* file : files)
        if (!closeAside(*file)) {
            reportWriteError(*file);
            whole = false;
        }
    if (!whole) {
        discardAll(files);
        return 1;
    }
    // A target that is a folder would fail its rename after others had been renamed: it is found
    // before any, so that the outputs are written all or none.
    for (AsideFile* file : files)
        if (!file->toStandardOutput && isFolder(file->target)) {
            errno = EISDIR;
            reportWriteError(*file);
            discardAll(files);
            return 1;
        }
    for (AsideFile* file : files)
        if (!renameAside(*file)) {
            reportWriteError(*file);
            discardAll(files);
            return 1;
        }
    return 0;
}

int replay(const ReplayOptions& options) {
    Outputs out;
    std::vector<AsideFile*> files;
    if (!openOutputs(options, out, files)) return 1;

    auto d = std::make_unique<Display>();
    auto s = std::make_unique<SimState>();
    auto line = std::make_unique<CsvLine>();
    // endProgram blanks both pages as the real display closes; the picture a user asks for is
    // the one on the screen when the program ended, kept at the last moments it can end.
    auto lastPicture = std::make_unique<Display>();
    bool pictureKept = false;
    const auto keepPicture = [&] {
        *lastPicture = *d;
        pictureKept = true;
    };

    HostContext host;
    host.script = options.script;
    host.startTime = options.startTime;
    host.pollTime = options.frameTime;
    host.beforeWaitingKey = keepPicture;

    auto recording = std::make_unique<ExactRecording>();
    recording->table = options.exactFile.empty() ? nullptr : &out.exact;
    recording->gifFile = options.gifFile.empty() ? nullptr : &out.gif;
    recording->summary = options.summary;
    recording->gifEvery = options.gifEvery;
    recording->gifAspect = options.gifFourByThree ? GifAspect::fourByThree : GifAspect::native;

    if (!options.traceFile.empty()) {
        writeTraceHeader(*line);
        if (!flushLine(*line, out.trace.file)) out.trace.failed = true;
    }
    const auto afterFrame = [&](long frame) {
        if (!options.traceFile.empty()) {
            writeTraceRow(*line, frame, *s);
            if (!flushLine(*line, out.trace.file)) out.trace.failed = true;
        }
        recordFrame(*recording, frame, *s, *d, host.startTime + static_cast<long double>(host.polls) * host.pollTime);
        if (s->keyPressed == "q") keepPicture();
    };
    const auto afterInit = [&] {
        applyStartValues(*s, options.settings);
        startRecording(*recording, *s);
    };

    const RunResult result = runHeadless(*d, *s, host, options.frames, afterFrame, afterInit);

    const Display& picture = result.ending == RunEnding::programEnded && pictureKept ? *lastPicture : *d;
    const int page = options.page == PageChoice::shown ? picture.screen.shownPage : picture.screen.drawPage;
    const GifAspect pngAspect = options.pngFourByThree ? GifAspect::fourByThree : GifAspect::native;
    if (!options.pngFile.empty() && !writePagePng(out.png.file, picture, page, pngAspect)) out.png.failed = true;
    if (!options.textFile.empty() && !writePageText(out.text.file, picture, page)) out.text.failed = true;
    if (!options.historyFile.empty()) writeHistory(out.history, *s, *line);
    finishRecording(*recording, stdout);
    return commitOutputs(files);
}

// Two outputs renamed onto one file would leave only the last; such a command line is refused.
std::string sharedFile(const ReplayOptions& options) {
    const std::vector<NamedOutput> named = namedOutputs(options);
    for (std::size_t i = 0; i < named.size(); ++i)
        for (std::size_t j = i + 1; j < named.size(); ++j)
            if (*named[i].file != STANDARD_OUTPUT && sameTarget(*named[i].file, *named[j].file))
                return std::string(named[i].option) + " and " + named[j].option + " both name the file " +
                       oneLine(*named[j].file) + " (each output needs its own file)" + HELP_POINTER;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parseOptions(args);
    const std::string error = parsed.error.empty() ? sharedFile(parsed.options) : parsed.error;
    if (!error.empty()) {
        std::fprintf(stderr, "camsim-replay: %s\n", error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(VERSION_LINE, stdout);
        return 0;
    }
    const int status = replay(parsed.options);
    // A run without outputs is useful only as a check that it runs; say so, in case one was meant.
    if (namedOutputs(parsed.options).empty() && !parsed.options.summary)
        std::fputs("camsim-replay: the run wrote nothing; the outputs are --png, --text, --trace, --history, "
                   "--exact, --gif and --summary\n",
                   stderr);
    return status;
}
