// An output file of camsim-replay, written into what the user named and never in its way.
//
// A regular file, new or existing, is written aside in its own folder and renamed into place
// once whole, so that nothing half-written is ever seen; a symbolic link (or a chain of them) is
// followed and the file it names is replaced so, the link kept. A path that exists and is not a
// regular file (a device, a pipe, a socket, /dev/stdout, /dev/fd/N) is opened and written
// directly. Standard output ("-") is written to an anonymous file and copied out at the end.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The name that stands for standard output.
constexpr std::string_view STANDARD_OUTPUT = "-";

enum class OutputWay { aside, direct, standardOutput };

struct OutputFile {
    std::string target;     // as named on the command line
    std::string finalName;  // the target with its links followed: the name the aside file replaces
    std::string temporary;  // the aside file, while it exists
    std::FILE* file = nullptr;
    OutputWay way = OutputWay::aside;
    bool failed = false;  // a write went wrong; the file must not replace the target
    int slot = -1;        // the aside file's place in the list removed on a signal
};

// Opens the output the way its target asks for; false (with errno set) when it cannot be made.
bool openOutput(OutputFile& out, const std::string& target);
// Flushes the output, and closes one that is not for standard output; false (with errno set)
// when it is not whole.
bool closeOutput(OutputFile& out);
// Renames the closed aside file onto the target's file, or copies the anonymous one to
// standard output; false (with errno set) on failure.
bool commitOutput(OutputFile& out);
// Closes the output and removes its aside file, if any.
void discardOutput(OutputFile& out);
// The target as messages name it.
std::string targetName(const OutputFile& out);

// True when two output names lead to the same file ("a.txt" and "./a.txt", or a link to it).
bool sameTarget(const std::string& a, const std::string& b);

// From now on SIGINT, SIGTERM and SIGHUP remove the aside files before the program ends with
// the signal; a signal that the program was started to ignore stays ignored.
void removeAsideFilesOnSignals();
