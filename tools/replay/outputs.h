// Output files of camsim-replay, written aside and renamed into place only when whole; and the
// two pictures of a page, as PNG and as text.
#pragma once

#include <cstdio>
#include <string>

#include "display/display.h"

struct AsideFile {
    std::string target;
    std::string temporary;
    std::FILE* file = nullptr;
    bool failed = false;  // a write went wrong; the file must not replace the target
};

// Creates the temporary file beside `target`; false (with errno set) when it cannot be made.
bool openAside(AsideFile& aside, const std::string& target);
// Flushes and closes the temporary file; false (with errno set) when it is not whole.
bool closeAside(AsideFile& aside);
// Renames the closed temporary file to the target; false (with errno set) on failure.
bool renameAside(AsideFile& aside);
// Closes and removes the temporary file, if any.
void discardAside(AsideFile& aside);

// The page as a 640 × 350 RGBA picture in the default colours.
bool writePagePng(std::FILE* file, const Display& d, int page);
// The page's text: one line of 80 characters in UTF-8 per text row, a space where none stands.
bool writePageText(std::FILE* file, const Display& d, int page);
