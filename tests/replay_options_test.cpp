// camsim-replay's command line: each option's value lands in its field, and a refusal is one line
// naming the option, the value and what would be valid, control bytes shown escaped.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/state_fields.h"
#include "host/headless/key_script.h"
#include "tools/replay/options.h"
#include "tests/screen_languages.h"

namespace {

// Passes argument lists to parseOptions through one helper and reads back both halves of the
// result: the options and an error text that is empty on success. Accepted lists are checked field
// by field, refused ones by their exact wording, and the usage text against the SCREEN_LANGUAGES
// table. The tests share no state, so each builds its own list and can run alone or in any order.
ParsedOptions parsed(const std::vector<std::string_view>& args) { return parseOptions(args); }

// Both spellings are mixed on purpose, the value as the next argument and after an equals sign, so
// that one list exercises both. The zeros for --frames and --start-time are the lowest values
// their rules admit.
TEST(ReplayOptions, EachValueReachesItsField) {
    const ParsedOptions p = parsed({"--frames", "0", "--frame-time=0.25", "--start-time", "0", "--page", "drawn",
                                    "--lang", "en", "--png-aspect", "4:3", "--gif-every", "3", "--gif-aspect=4:3",
                                    "--set", "M=2", "--keys", "x 2:enter", "--summary"});
    // Stops the test on a refusal, since the field checks below would then only add noise;
    // comparing with "" prints the refusal itself.
    ASSERT_EQ(p.error, "");
    const ReplayOptions& o = p.options;
    EXPECT_EQ(o.frames, 0);
    // 0.25 is a power of two and so exact in a double, which lets the test compare without a
    // tolerance.
    EXPECT_EQ(o.frameTime, 0.25);
    EXPECT_EQ(o.startTime, 0.0);
    EXPECT_EQ(o.page, PageChoice::drawn);
    EXPECT_EQ(o.language, ScreenLanguage::english);
    EXPECT_EQ(o.pngAspect, PictureAspect::fourByThree);
    EXPECT_EQ(o.gifEvery, 3);
    EXPECT_EQ(o.gifAspect, PictureAspect::fourByThree);
    ASSERT_EQ(o.settings.size(), 1u);
    // "x 2:enter" splits at the blank into two keys, the second tied to frame 2. The size is
    // asserted first because script[1] on a shorter list would be undefined behaviour.
    ASSERT_EQ(o.script.size(), 2u);
    EXPECT_EQ(o.script[1].frame, 2);
    EXPECT_FALSE(o.help || o.version);
    const std::vector<NamedOutput> outputs = namedOutputs(o);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_STREQ(outputs[0].option, "--summary");
}

TEST(ReplayOptions, HelpAndVersionAreAnsweredAtOnce) {
    EXPECT_TRUE(parsed({"-h", "--bogus"}).options.help);
    EXPECT_TRUE(parsed({"--help"}).options.help);
    // Of the two, the one that comes first wins: --help after --version leaves its flag unset.
    const ParsedOptions version = parsed({"--version", "--help"});
    EXPECT_TRUE(version.options.version && !version.options.help);
    EXPECT_EQ(version.error, "");
}

// --lang's value and help name every language of the screens.
TEST(ReplayOptions, TheUsageNamesEveryLanguageOfTheScreens) {
    const std::string usage = usageText();
    std::string names;
    for (const NamedScreenLanguage& named : SCREEN_LANGUAGES) {
        names += (names.empty() ? "" : "|") + std::string(named.name);
        EXPECT_NE(usage.find("(" + std::string(named.name) + ")"), std::string::npos) << named.name;
    }
    // The line break and two blanks pin the match to the start of an option's line, and the
    // closing blank proves that no further name follows. The names must stand in table order,
    // joined by bars.
    EXPECT_NE(usage.find("\n  --lang " + names + " "), std::string::npos) << usage;
}

// A hint appears only where the corrected number would be accepted: 1,5 for --start-time suggests
// 1.5, but 86400,5 gets none, as 86400.5 is out of range, and neither does 1,5 for --frames, which
// takes whole numbers. In the hexadecimal case 0x1p-4 is 1 / 16 = 0.0625.
TEST(ReplayOptions, RefusalsNameTheOptionTheValueAndTheRule) {
    const struct {
        std::vector<std::string_view> args;
        std::string shown;  // before "; see camsim-replay --help"
    } cases[] = {
        {{"--frames", "-1"}, "bad value for --frames: -1 (a whole number 0 or more)"},
        {{"--frame-time", "0"}, "bad value for --frame-time: 0 (a number of seconds above 0)"},
        {{"--start-time", "86400"}, "bad value for --start-time: 86400 (seconds since midnight, 0 or more and below 86400)"},
        {{"--start-time=inf"}, "bad value for --start-time: inf (seconds since midnight, 0 or more and below 86400)"},
        {{"--page", "hidden"}, "bad value for --page: hidden (shown or drawn)"},
        {{"--lang", "xx"}, "bad value for --lang: xx (" + everyScreenLanguage() + ")"},
        {{"--png-aspect", "1:1"}, "bad value for --png-aspect: 1:1 (native or 4:3)"},
        {{"--gif-every", "0"}, "bad value for --gif-every: 0 (a whole number 1 or more)"},
        {{"--gif-aspect", "wide"}, "bad value for --gif-aspect: wide (native or 4:3)"},
        {{"--frames"}, "--frames needs a value (a whole number 0 or more)"},
        {{"--png"}, "--png needs a value (a file name, or - for standard output)"},
        {{"--set", "fps=2"}, "unknown name for --set: fps=2 (one of " + settableFieldNames() + ")"},
        {{"--summary=x"}, "--summary takes no value"},
        {{"--help=all"}, "option '--help' doesn't allow an argument"},
        {{"--version=1"}, "option '--version' doesn't allow an argument"},
        {{"--bogus\n\x1b"}, "unknown option: --bogus\\x0a\\x1b"},
        {{"--page", "a\tb"}, "bad value for --page: a\\x09b (shown or drawn)"},
        // What a number lacks, for every number of every option.
        {{"--frame-time", "1,5"}, "bad value for --frame-time: 1,5 (a number of seconds above 0; write the decimal point: 1.5)"},
        {{"--start-time", "1,5"},
         "bad value for --start-time: 1,5 (seconds since midnight, 0 or more and below 86400; write the decimal point: 1.5)"},
        {{"--start-time", "86400,5"}, "bad value for --start-time: 86400,5 (seconds since midnight, 0 or more and below 86400)"},
        {{"--frame-time", " 0.5"}, "bad value for --frame-time:  0.5 (a number of seconds above 0; no space around the number: 0.5)"},
        {{"--frame-time", "0x1p-4"},
         "bad value for --frame-time: 0x1p-4 (a number of seconds above 0; hexadecimal is not read, write it in decimal: 0.0625)"},
        {{"--frame-time", "1e-400"},
         "bad value for --frame-time: 1e-400 (a number of seconds above 0; 1e-400 is too small for a double, which would make it 0)"},
        {{"--frames", "99999999999999999999"},
         "bad value for --frames: 99999999999999999999 (a whole number 0 or more; at most " +
             std::to_string(std::numeric_limits<long>::max()) + ")"},
        {{"--gif-every", "0x3"}, "bad value for --gif-every: 0x3 (a whole number 1 or more; hexadecimal is not read, write it in decimal: 3)"},
        {{"--frames", "1,5"}, "bad value for --frames: 1,5 (a whole number 0 or more)"},
        // Characters that show as nothing are named.
        {{"--page", "shown\u00a0"}, "bad value for --page: shown<U+00A0> (shown or drawn)"},
        {{"--keys", "\ufeffx"}, "--keys: bad key token: <U+FEFF>x (" + keyTokenRule() + ")"},
    };
    for (const auto& c : cases) {
        const ParsedOptions p = parsed(c.args);
        EXPECT_EQ(p.error, c.shown + "; see camsim-replay --help") << c.args[0];
    }
    // Only the beginning is pinned here: rfind with position 0 gives 0 when the text starts with
    // the phrase and npos otherwise, so the list of key names after it may change freely.
    const std::string keys = parsed({"--keys"}).error;
    EXPECT_EQ(keys.rfind("--keys needs a value (KEY, KEY*COUNT or FRAME:KEY[*COUNT]; KEY is one character or space, ", 0),
              0u)
        << keys;
}

}  // namespace
