// The output files of camsim-replay, written into what the user named and never in its way, and
// put in place together at the end: every output or none.
//
// A descriptor named as such ("-", /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) is
// written to as it stands while the run goes: appending where it appends, after what came
// before, whatever it leads to. A regular file, new or existing, gets its new content in an
// unnamed file of its own folder, named only in the last step, so that no ending before it leaves
// anything behind; where the file system has no unnamed files, in an aside file with an
// unpredictable name that every ending signal removes. A symbolic link (or a chain of them) is
// followed and the file it names is replaced so, the link kept. Anything else that exists (a
// device, a pipe, a socket) is opened and written directly.
//
// The system calls are all here; the rest of the tool sees only these records and operations.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The name that stands for standard output.
constexpr std::string_view STANDARD_OUTPUT = "-";

enum class OutputWay { replace, descriptor, direct };

// Why an output is refused before the run, beyond what errno says.
enum class OutputRefusal {
    none,
    folderNotWritable,  // the folder that holds the file does not let this user make files
    folderLocked,       // that folder is append-only or immutable
    appendOnly,         // the file is append-only
    immutable,          // the file is immutable
    mountPoint,         // the file is a mount point (a bind mount of a file)
    hardLinks,          // the file has other names, which a replacement would split from it
    noFrame,            // the run gave the output nothing to hold (a GIF without a frame)
};

struct OutputFile {
    std::string target;     // as named on the command line
    std::string finalName;  // the target with its links followed: the name the new file replaces
    std::string folder;     // the folder of finalName
    std::string entry;      // finalName's last name, within folder
    int folderFd = -1;      // the folder, so that no name beside the file grows past a path's limit
    std::FILE* file = nullptr;
    OutputWay way = OutputWay::replace;
    bool exists = false;   // finalName named a file at the start
    bool unnamed = false;  // the new content has no name until the last step
    std::string aside;     // the aside name in folder, while one exists
    int slot = -1;         // that name's place in the list that the ending signals remove
    long links = 0;        // for hardLinks: the file's other names
    OutputRefusal refusal = OutputRefusal::none;
    int error = 0;  // the cause of the first failed write; the output must not be kept
};

// The descriptor that a target names as such, or -1: "-" and /dev/stdout are 1, /dev/stderr 2,
// /dev/stdin 0 (which refuses to be written), /dev/fd/N and /proc/self/fd/N are N.
int namedDescriptor(const std::string& target);

// Opens the output the way its target asks for, and checks at once what its last step will do,
// so that a refusal comes before anything is replaced; false (errno set, and the refusal where
// there is one) when it cannot be made. A pipe without a reader is waited for, saying so once
// after a second. `standardErrorClosed`: descriptor 2 was closed at the start (and holds
// /dev/null only so that no message lands in a file), so /dev/stderr is refused as closed.
bool openOutput(OutputFile& out, const std::string& target, bool standardErrorClosed);
// Flushes the output, makes a new file's content durable and closes what can be closed; false
// (errno set) when it is not whole.
bool closeOutput(OutputFile& out);
// Closes the output and removes its new file, if any; false (errno set) when an aside name
// could not be removed (it stays, and out.aside names it).
bool discardOutput(OutputFile& out);
// The target as messages name it.
std::string targetName(const OutputFile& out);

// What became of one output in a last step that failed.
enum class OutputFate {
    asBefore,    // the file is as it was before the run (or absent, as it was)
    failed,      // the output whose step failed; the file is as it was
    notPutBack,  // the new content stayed in place, the old content is in `kept`
    leftBehind,  // the file is as it was, but an aside name (`kept`) could not be removed
};

struct CommitReport {
    bool committed = false;
    bool interrupted = false;  // a signal came before the step began: nothing was done
    int failed = -1;           // the output whose step failed
    int error = 0;             // its cause
    std::vector<OutputFate> fates;
    std::vector<std::string> kept;  // per output: the aside file left, folder included, or empty
};

// The last step, with every signal blocked: the closed new files put in place of their targets,
// all or none. Where one fails after others were placed, those are put back. A signal that
// came before is let to end the program once the step is undone. Descriptors and devices have
// their bytes already.
CommitReport commitOutputs(std::vector<OutputFile>& files);

// True when two output names lead to the same file ("a.txt" and "./a.txt", a link to it, a hard
// link, "-" and /dev/stdout, two descriptors of one file).
bool sameTarget(const std::string& a, const std::string& b);

// From now on every signal that ends the program by default (SIGINT, SIGTERM, SIGHUP … the
// real-time signals, and the faults SIGSEGV, SIGABRT …) removes the aside files of new content
// before the program ends by it; a signal that the program was started to ignore stays ignored.
// SIGXFSZ is ignored: a file size limit is a write that fails with "File too large".
void removeAsideFilesOnSignals();
