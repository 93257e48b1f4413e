#include "tools/replay/replay_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "messages/messages.h"
#include "tools/replay/output_messages.h"

namespace {

void reportWriteError(const OutputFile& out) {
    std::fprintf(stderr, "camsim-replay: %s\n", outputError(out, errno).c_str());
}

void discardAll(std::vector<OutputFile>& files) {
    for (OutputFile& file : files) discardOutput(file);
}

// Opens every output asked for; on failure reports it and leaves nothing behind. The
// descriptors come first, before any file can take the number of one that is closed.
bool openOutputs(const std::vector<NamedOutput>& named, std::vector<OutputFile>& files, bool standardErrorClosed) {
    for (const bool descriptors : {true, false})
        for (std::size_t i = 0; i < named.size(); ++i)
            if ((namedDescriptor(*named[i].file) >= 0) == descriptors &&
                !openOutput(files[i], *named[i].file, standardErrorClosed)) {
                reportWriteError(files[i]);
                discardAll(files);
                return false;
            }
    return true;
}

// Thrown out of the run by the first write that fails, which ends it at once.
struct OutputFailed {};

// Keeps the cause of a failed write, and stops the run. A writer that had nothing to write
// says so by ENODATA, which no write to a file gives.
void checkWrite(bool written, OutputFile& file) {
    if (written) return;
    file.error = errno != 0 ? errno : EIO;
    if (file.error == ENODATA) file.refusal = OutputRefusal::noFrame;
    throw OutputFailed{};
}

template <typename Write>
void writeEach(const std::vector<NamedOutput>& named, std::vector<OutputFile>& files, Write write) {
    for (std::size_t i = 0; i < named.size(); ++i) {
        errno = 0;
        checkWrite(write(OUTPUTS[named[i].index].writer, files[i].file), files[i]);
    }
}

// The screen that waits for a key, told by the display: only the title has 25 text rows, and
// only the help overlay draws on one page while it shows the other; the menu and the pages it
// opens share the rest.
enum class WaitingScreen { title, overlay, menu };

WaitingScreen waitingScreen(const Display& d) {
    if (d.screen.textRows == 25) return WaitingScreen::title;
    if (d.screen.drawPage != d.screen.shownPage) return WaitingScreen::overlay;
    return WaitingScreen::menu;
}

}  // namespace

std::string stopNote(const RunResult& result, const Display& d, long framesAsked) {
    if (result.ending != RunEnding::scriptExhausted || result.frames >= framesAsked) return {};
    const char* screen = _("the menu (or a page opened from it)");
    const char* onwards = _("\"0 1\" at the end of --keys goes on to the simulation");
    switch (waitingScreen(d)) {
    case WaitingScreen::title:
        screen = _("the title screen");
        onwards = result.frames == 0 ? _("--keys \"x 1\" leaves the title and starts the simulation")
                                     : _("\"x 1\" at the end of --keys leaves the title and goes back to the simulation");
        break;
    case WaitingScreen::overlay:
        screen = _("the help overlay");
        onwards = _("space at the end of --keys goes back to the simulation");
        break;
    case WaitingScreen::menu:
        break;
    }
    // TRANSLATORS: the frame, the frames asked for, the waiting screen and how to go on.
    return formatted(_("the run stopped before frame %ld of %ld: %s waits for a key and the script has none left; %s"),
                     result.frames + 1, framesAsked, screen, onwards);
}

int replay(const ReplayOptions& options, bool standardErrorClosed) {
    removeAsideFilesOnSignals();
    const std::vector<NamedOutput> named = namedOutputs(options);
    std::vector<OutputFile> files(named.size());
    if (!openOutputs(named, files, standardErrorClosed)) return 1;

    auto run = std::make_unique<ReplayRun>(options);
    ReplayRun& r = *run;
    const auto keepPicture = [&r] { r.lastPicture = r.d; };
    r.d.language = options.language;
    r.host.script = options.script;
    r.host.startTime = options.startTime;
    r.host.pollTime = options.frameTime;
    r.host.beforeWaitingKey = keepPicture;

    const auto afterInit = [&] {
        applyStartValues(r.s, options.settings);
        startComparison(r.comparison, r.s);
        writeEach(named, files, [&r](const OutputWriter& w, std::FILE* f) { return w.begin == nullptr || w.begin(r, f); });
    };
    const auto afterFrame = [&](long frame) {
        writeEach(named, files,
                  [&r, frame](const OutputWriter& w, std::FILE* f) { return w.frame == nullptr || w.frame(r, f, frame); });
        endComparedFrame(r.comparison, r.s);
        if (r.s.keyPressed == "q") keepPicture();
    };

    RunResult result;
    try {
        result = runHeadless(r.d, r.s, r.host, options.frames, afterFrame, afterInit);
        r.picture = result.ending == RunEnding::programEnded ? &r.lastPicture : &r.d;
        writeEach(named, files, [&r](const OutputWriter& w, std::FILE* f) { return w.end == nullptr || w.end(r, f); });
    } catch (const OutputFailed&) {
        // The failed output is named by the commit, which then keeps none.
        gifAbandon(r.gif);
        return finishOutputs(files, "camsim-replay");
    }
    const std::string note = stopNote(result, r.d, options.frames);
    if (!note.empty()) std::fprintf(stderr, "camsim-replay: %s\n", note.c_str());
    // A run without outputs is useful only as a check that it runs; say so, in case one was meant.
    if (named.empty())
        std::fprintf(stderr, "camsim-replay: %s\n",
                     formatted(_("the run wrote nothing; the outputs are %s"), outputOptionList().c_str()).c_str());
    return finishOutputs(files, "camsim-replay");
}
