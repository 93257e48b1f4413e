/*
 * Turns the failures of a tool's outputs into messages on standard error and an exit status.
 * finishOutputs runs the end in two stages: it closes every output, and only when all closed whole
 * does it hand them to commitOutputs. A failure in the first stage discards them all; one in the
 * second is explained from the CommitReport, whose fates and kept lists run parallel to the files.
 * outputError words the cause for both stages.
 */
#include "tools/replay/output_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "messages/messages.h"

namespace {

// The files replaced but one, for the message that says they stayed as they were (a descriptor
// or a device has its bytes already).
std::string othersThan(const std::vector<OutputFile>& files, std::size_t failed) {
    std::string list;
    // The separator depends on whether the list is still empty: with a, b and c all to be replaced
    // and b failed, the result is "a, c".
    for (std::size_t i = 0; i < files.size(); ++i)
        if (i != failed && files[i].way == OutputWay::replace) list += (list.empty() ? "" : ", ") + oneLine(targetName(files[i]));
    return list;
}

// Says what a last step that failed left: the cause, and what became of every output.
void reportCommitFailure(const std::vector<OutputFile>& files, const CommitReport& report, const char* program) {
    const auto say = [program](const std::string& message) { std::fprintf(stderr, "%s: %s\n", program, message.c_str()); };
    if (report.failed >= 0) {
        const std::size_t failed = static_cast<std::size_t>(report.failed);
        const std::string cause = outputError(files[failed], report.error);
        const std::string others = othersThan(files, failed);
        // With no other file to replace, the cause stands alone, since the longer sentence would
        // end in an empty list.
        say(others.empty() ? cause
                           : formatted(_("%s; no output was replaced, these stay as they were: %s"), cause.c_str(),
                                       others.c_str()));
    }
    // report.kept, and report.fates where it is consulted, are read by the files' index, so both
    // need an entry for every file, descriptors and devices included. The fates asBefore and
    // failed add no line here.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = oneLine(targetName(files[i]));
        const std::string kept = oneLine(report.kept[i]);
        // A committed run comes here only for old content left behind. The order of the branches
        // matters: notPutBack with a kept file must be tested before plain notPutBack, whose
        // message says that there was no file before.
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

}  // namespace

// A refusal decides the message before `error` does: the errno text appears only for
// folderNotWritable and for an output without a refusal.
std::string outputError(const OutputFile& out, int error) {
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
    // Named rather than left to a default label, so that a compiler that warns of unhandled
    // enumerators points here when a refusal is added.
    case OutputRefusal::none:
        break;
    }
    return formatted(_("cannot write %s: %s"), name.c_str(), cause);
}

int finishOutputs(std::vector<OutputFile>& files, const char* program) {
    bool whole = true;
    // The loop goes on after a failure, so that every output is closed and each failed one gets
    // its own message. errno is read as the argument right after closeOutput, before another call
    // can change it.
    for (OutputFile& file : files)
        if (!closeOutput(file)) {
            std::fprintf(stderr, "%s: %s\n", program, outputError(file, errno).c_str());
            whole = false;
        }
    if (!whole) {
        // Outputs that closed whole are discarded too: one bad output means that no target is
        // replaced.
        for (OutputFile& file : files) discardOutput(file);
        return 1;
    }
    const CommitReport report = commitOutputs(files);
    // Committed is not enough for status 0: if two files are placed and the second's old content
    // stays in an aside file, kept is {"", its name}, and the run reports that file and returns 1.
    if (report.committed && std::all_of(report.kept.begin(), report.kept.end(), [](const std::string& k) { return k.empty(); }))
        return 0;
    reportCommitFailure(files, report, program);
    return 1;
}
