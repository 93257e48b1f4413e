// camsim-replay's outputs, one row each: the option, its help, whether it names a file, and
// its writer. The command line, the usage, the run and its messages take the outputs from here.
#pragma once

#include <cstdio>
#include <string_view>

#include "display/display.h"
#include "tools/replay/picture_rows.h"

struct ReplayOptions;
struct ReplayRun;

// What an output writes at the three moments of a run (null: nothing then); false on a write
// error.
struct OutputWriter {
    // Right after the initial state and the start values, before the title.
    bool (*begin)(ReplayRun& run, std::FILE* file);
    // After every simulation frame's graphs.
    bool (*frame)(ReplayRun& run, std::FILE* file, long frame);
    // After the run, with the picture it ended on.
    bool (*end)(ReplayRun& run, std::FILE* file);
};

struct OutputRow {
    const char* option;
    bool namesFile;    // false: a flag whose output goes to standard output
    const char* help;  // for the usage, after the option and its FILE
    OutputWriter writer;
    // The files the output can be written as (null: any), each taking what its name tells into the
    // options, and what a valid one is.
    bool (*takeFile)(std::string_view file, ReplayOptions& options);
    const char* validFile;
};

extern const OutputRow OUTPUTS[];
extern const int OUTPUT_COUNT;  // the rows of OUTPUTS

// The page as an RGBA picture in the default colours: 640 × 350, or 640 × 480 with rows repeated.
bool writePagePng(std::FILE* file, const Display& d, int page, PictureAspect aspect);
// The page's text: one line of 80 characters in UTF-8 per text row, a space where none stands.
bool writePageText(std::FILE* file, const Display& d, int page);
