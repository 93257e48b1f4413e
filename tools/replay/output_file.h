// An output file of camsim-replay, written into what the user named and never in its way.
//
// A descriptor named as such ("-", /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) is
// written to as it stands while the run goes: appending where it appends, after what came
// before, whatever it leads to. A regular file, new or existing, gets its new content in an
// unnamed file of its own folder, linked into place once whole, so that no ending leaves
// anything behind; where the file system has no unnamed files, in an aside file with a short
// name that every ending signal removes. A symbolic link (or a chain of them) is followed and
// the file it names is replaced so, the link kept. Anything else that exists (a device, a
// pipe, a socket) is opened and written directly.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <sys/types.h>

// The name that stands for standard output.
constexpr std::string_view STANDARD_OUTPUT = "-";

enum class OutputWay { replace, descriptor, direct };

struct OutputFile {
    std::string target;     // as named on the command line
    std::string finalName;  // the target with its links followed: the name the new file replaces
    std::string temporary;  // the aside file's name, while one exists
    std::string folder;     // the folder of finalName
    std::FILE* file = nullptr;
    OutputWay way = OutputWay::replace;
    bool exists = false;  // finalName named a file at the start
    uid_t owner = 0;      // that file's, kept by the replacement
    gid_t group = 0;
    bool unnamed = false;  // the new content has no name until it is linked into place
    int error = 0;         // the cause of the first failed write; the output must not be kept
    int slot = -1;         // the aside file's place in the list removed on a signal
};

// The descriptor that a target names as such, or -1: "-" and /dev/stdout are 1, /dev/stdin 0
// (which refuses to be written), /dev/fd/N and /proc/self/fd/N are N.
int namedDescriptor(const std::string& target);

// Opens the output the way its target asks for, and tries at once what its end will do, so that
// a refusal comes before anything is replaced; false (with errno set) when it cannot be made. A
// pipe without a reader is waited for, saying so once after a second.
bool openOutput(OutputFile& out, const std::string& target);
// Flushes the output and closes it; false (with errno set) when it is not whole.
bool closeOutput(OutputFile& out);
// Puts the closed new file in place of the target's file (a descriptor or device has its bytes
// already); false (with errno set) on failure.
bool commitOutput(OutputFile& out);
// Closes the output and removes its new file, if any.
void discardOutput(OutputFile& out);
// The target as messages name it.
std::string targetName(const OutputFile& out);

// True when two output names lead to the same file ("a.txt" and "./a.txt", a link to it, a hard
// link, "-" and /dev/stdout, two descriptors of one file).
bool sameTarget(const std::string& a, const std::string& b);

// From now on every signal that ends the program by default (INT, TERM, HUP, PIPE, QUIT, USR1,
// USR2, ALRM, XFSZ, VTALRM, PROF) removes the aside files before the program ends with it; a
// signal that the program was started to ignore stays ignored.
void removeAsideFilesOnSignals();

