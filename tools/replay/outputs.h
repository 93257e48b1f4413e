// Output files of camsim-replay, written aside and renamed into place only when whole; and the
// two pictures of a page, as PNG and as text.
#pragma once

#include <cstdio>
#include <string>

#include "display/display.h"
#include "tools/replay/gif_writer.h"

// An output written aside: a temporary file beside the target, renamed into place; or, for
// standard output ("-"), an anonymous temporary file copied to standard output at the end.
struct AsideFile {
    std::string target;
    std::string temporary;
    std::FILE* file = nullptr;
    bool toStandardOutput = false;
    bool failed = false;  // a write went wrong; the file must not replace the target
};

// Creates the temporary file; false (with errno set) when it cannot be made.
bool openAside(AsideFile& aside, const std::string& target);
// Flushes the temporary file, and closes one beside its target; false (with errno set) when
// it is not whole.
bool closeAside(AsideFile& aside);
// Renames the closed temporary file to the target, or copies it to standard output; false
// (with errno set) on failure.
bool renameAside(AsideFile& aside);
// Closes and removes the temporary file, if any.
void discardAside(AsideFile& aside);
// The target as messages name it.
std::string targetName(const AsideFile& aside);

// True when two output names lead to the same file ("a.txt" and "./a.txt", or two links to it).
bool sameTarget(const std::string& a, const std::string& b);

// The page as an RGBA picture in the default colours: 640 × 350, or 640 × 480 with rows repeated.
bool writePagePng(std::FILE* file, const Display& d, int page, GifAspect aspect);
// The page's text: one line of 80 characters in UTF-8 per text row, a space where none stands.
bool writePageText(std::FILE* file, const Display& d, int page);
