#include "tools/replay/replay_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "messages/messages.h"

namespace {

void say(const std::string& message) { std::fprintf(stderr, "camsim-replay: %s\n", message.c_str()); }

// What stops an output, the file named and the cause as a person can act on it.
std::string writeError(const OutputFile& out, int error) {
    const std::string name = oneLine(targetName(out));
    const char* cause = std::strerror(error);
    switch (out.refusal) {
    case OutputRefusal::folderNotWritable:
        return formatted(_("cannot write %s: the folder %s does not let this user make files in it (%s)"), name.c_str(),
                         oneLine(out.folder).c_str(), cause);
    case OutputRefusal::folderLocked:
        return formatted(_("cannot write %s: the folder %s is append-only or immutable (lsattr -d shows it), so no "
                           "file in it can be replaced"),
                         name.c_str(), oneLine(out.folder).c_str());
    case OutputRefusal::appendOnly:
        return formatted(_("cannot write %s: the file is append-only (chattr +a), so it cannot be replaced"),
                         name.c_str());
    case OutputRefusal::immutable:
        return formatted(_("cannot write %s: the file is immutable (chattr +i), so it cannot be replaced"), name.c_str());
    case OutputRefusal::mountPoint:
        return formatted(_("cannot write %s: a file is mounted on it, so it cannot be replaced; name the mounted "
                           "file itself, or unmount it"),
                         name.c_str());
    case OutputRefusal::hardLinks:
        // TRANSLATORS: the file and the count of its other names.
        return formatted(_("cannot write %s: the file has other hard links (%ld), which a replacement would leave "
                           "with the old content; remove them, or name a file of its own"),
                         name.c_str(), out.links);
    case OutputRefusal::noFrame:
        return formatted(_("cannot write %s: no simulation frame reached it, and a GIF needs one (does the key "
                           "script leave the title?)"),
                         name.c_str());
    case OutputRefusal::none:
        break;
    }
    return formatted(_("cannot write %s: %s"), name.c_str(), cause);
}

void reportWriteError(const OutputFile& out) { say(writeError(out, errno)); }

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

// The files replaced but one, for the message that says they stayed as they were (a descriptor
// or a device has its bytes already).
std::string othersThan(const std::vector<OutputFile>& files, std::size_t failed) {
    std::string list;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (i != failed && files[i].way == OutputWay::replace) list += (list.empty() ? "" : ", ") + oneLine(targetName(files[i]));
    return list;
}

// Says what a last step that failed left: the cause, and what became of every output.
void reportCommitFailure(const std::vector<OutputFile>& files, const CommitReport& report) {
    if (report.failed >= 0) {
        const std::size_t failed = static_cast<std::size_t>(report.failed);
        const std::string cause = writeError(files[failed], report.error);
        const std::string others = othersThan(files, failed);
        say(others.empty() ? cause
                           : formatted(_("%s; no output was replaced, these stay as they were: %s"), cause.c_str(),
                                       others.c_str()));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = oneLine(targetName(files[i]));
        const std::string kept = oneLine(report.kept[i]);
        if (report.committed && !kept.empty())
            say(formatted(_("%s was replaced, but its old content could not be removed from %s; remove that file"),
                          name.c_str(), kept.c_str()));
        else if (report.fates[i] == OutputFate::notPutBack && !kept.empty())
            say(formatted(_("%s could not be put back: it holds the new output, and its old content is in %s"),
                          name.c_str(), kept.c_str()));
        else if (report.fates[i] == OutputFate::notPutBack)
            say(formatted(_("%s could not be put back: it holds the new output, and there was no file before"),
                          name.c_str()));
        else if (report.fates[i] == OutputFate::leftBehind)
            say(formatted(_("%s stays as it was, but its new content could not be removed from %s; remove that file"),
                          name.c_str(), kept.c_str()));
    }
}

// Every output or none: all are closed first, and committed only when all are whole; a
// descriptor has its bytes already.
int commitAll(std::vector<OutputFile>& files) {
    bool whole = true;
    for (OutputFile& file : files)
        if (!closeOutput(file)) {
            reportWriteError(file);
            whole = false;
        }
    if (!whole) {
        discardAll(files);
        return 1;
    }
    const CommitReport report = commitOutputs(files);
    if (report.committed && std::all_of(report.kept.begin(), report.kept.end(), [](const std::string& k) { return k.empty(); }))
        return 0;
    reportCommitFailure(files, report);
    return 1;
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
        return commitAll(files);
    }
    const std::string note = stopNote(result, r.d, options.frames);
    if (!note.empty()) std::fprintf(stderr, "camsim-replay: %s\n", note.c_str());
    // A run without outputs is useful only as a check that it runs; say so, in case one was meant.
    if (named.empty())
        std::fprintf(stderr, "camsim-replay: %s\n",
                     formatted(_("the run wrote nothing; the outputs are %s"), outputOptionList().c_str()).c_str());
    return commitAll(files);
}
