// camsim's command line: --help and --version answer and end the program before any window
// opens; every other argument is refused. Without arguments the program goes on.
#pragma once

#include <cstdio>

struct CommandLineResult {
    bool goOn;   // no arguments: open the window and run
    int status;  // otherwise the exit status: 0 answered, 1 the answer could not be written, 2 refused
};

// Writes the usage or the version to `out`, a refusal to `err`.
CommandLineResult readCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

extern const char* const CAMSIM_USAGE;
