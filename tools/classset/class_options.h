// The command line of camsim-classset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/language.h"
#include "tools/classset/variants.h"

struct ClassOptions {
    long students = 0;
    std::uint64_t seed = 1;
    std::string seedText = "1";
    ClassProfile profile = ClassProfile::ellipse;
    std::vector<ValueRange> ranges;  // the teacher's, in their order
    std::string address;             // the page's, which every variant's link extends
    ScreenLanguage language = ScreenLanguage::russian;
    // The outputs, empty when not asked for: the handout (PDF), the key as PDF and as CSV.
    std::string handout, key, keyCsv;
    bool help = false, version = false;
};

struct ParsedClassOptions {
    ClassOptions options;
    std::string error;  // one line, ending with a pointer to --help; empty when sound
};

ParsedClassOptions parseClassOptions(const std::vector<std::string_view>& args);
std::string classUsageText();
extern const char* const CLASS_VERSION_LINE;

// The variant's address: the page's, with its start values, its number and the class's language.
std::string variantAddress(const std::string& page, const Variant& v, ScreenLanguage language);
