// camsim's own command line: what it answers, what it refuses, and that a refusal is one line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "core/state_fields.h"
#include "tests/screen_languages.h"

namespace {

struct Outcome {
    CommandLineResult result;
    std::string out, err;
};

Outcome answerTo(std::vector<const char*> args) {
    args.insert(args.begin(), "camsim");
    Outcome run{};
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    run.result = readCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    std::fclose(out);
    std::fclose(err);
    run.out.assign(outText, outSize);
    run.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return run;
}

TEST(CommandLine, WithoutArgumentsTheProgramGoesOnAndNothingIsWritten) {
    const Outcome run = answerTo({});
    EXPECT_TRUE(run.result.goOn);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST(CommandLine, VersionIsOneLineOfTheProgramsNameAndTheProjectVersion) {
    const Outcome run = answerTo({"--version"});
    EXPECT_FALSE(run.result.goOn);
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.out, std::string("camsim ") + CAMSIM_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

// Both spellings, and --help together with --version: the usage wins, as with other tools.
TEST(CommandLine, HelpPrintsTheUsageWithKeysEnvironmentAndStatuses) {
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"--help"}, {"-h"}, {"--version", "--help"}}) {
        const Outcome run = answerTo(args);
        EXPECT_FALSE(run.result.goOn);
        EXPECT_EQ(run.result.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("Usage: camsim [--lang ru|en] [--set NAME=VALUE]...\n", 0), 0u) << run.out;
        for (const char* part : {"Space", "Alt+Enter", "SDL_VIDEODRIVER", "CAMSIM_RENDERER", "Exit status:",
                                 "\n  2  an argument", "  --set NAME=VALUE"})
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
}

// Every settable field is named in the usage as a word of its own, wherever the lines break.
TEST(CommandLine, UsageNamesEverySettableField) {
    const std::string usage = camsimUsage();
    for (const StateField& field : STATE_FIELDS) {
        const std::string name = field.name;
        bool named = false;
        for (std::size_t at = usage.find(name); at != std::string::npos && !named; at = usage.find(name, at + 1)) {
            const char before = at == 0 ? ' ' : usage[at - 1];
            const char after = at + name.size() < usage.size() ? usage[at + name.size()] : '\n';
            named = (before == ' ' || before == '\n') && (after == ',' || after == '\n');
        }
        EXPECT_EQ(named, field.startRule != StartRule::none) << name;
    }
}

// CAMSIM_LANG's help names every language of the screens.
TEST(CommandLine, UsageNamesEveryLanguageOfTheScreens) {
    const std::string usage = camsimUsage();
    const std::size_t variable = usage.find("\n  CAMSIM_LANG ");
    ASSERT_NE(variable, std::string::npos);
    for (const NamedScreenLanguage& named : SCREEN_LANGUAGES)
        EXPECT_NE(usage.find("(" + std::string(named.name) + ")", variable), std::string::npos) << named.name;
}

TEST(CommandLine, UsageFitsAnEightyColumnTerminal) {
    const std::string usage = camsimUsage();
    std::size_t start = 0;
    for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
    EXPECT_EQ(start, usage.size()) << "the usage ends with a newline";
}

struct Refusal {
    std::vector<const char*> args;
    std::string shown;  // the message between "camsim: " and "; see camsim --help"
};

void PrintTo(const Refusal& refusal, std::ostream* os) {
    for (const char* arg : refusal.args) *os << '[' << testing::PrintToString(std::string(arg)) << ']';
}

class CommandLineRefusal : public ::testing::TestWithParam<Refusal> {};

// Nothing goes to standard output, the status is 2, and the message is one line naming the
// first unknown argument, what is valid, and where to look.
TEST_P(CommandLineRefusal, IsOneLineAndStatusTwo) {
    const Refusal refusal = GetParam();
    const Outcome run = answerTo(refusal.args);
    EXPECT_FALSE(run.result.goOn);
    EXPECT_EQ(run.result.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("camsim: ") + refusal.shown + "; see camsim --help\n");
}

std::string unknown(const std::string& shown) {
    return "unknown argument: " + shown + " (--help, --version, --lang ru|en or --set NAME=VALUE)";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineRefusal, ::testing::Values(
    Refusal{{"foo"}, unknown("foo")},
    Refusal{{""}, unknown("")},
    Refusal{{"-"}, unknown("-")},
    Refusal{{"--"}, unknown("--")},
    Refusal{{"--Version"}, unknown("--Version")},      // options are case-sensitive
    Refusal{{"--help=all"}, unknown("--help=all")},
    Refusal{{"-v"}, unknown("-v")},
    Refusal{{"--version", "extra"}, unknown("extra")},  // nothing is answered when any argument is refused
    Refusal{{"--help", "--keys", "x"}, unknown("--keys")},
    Refusal{{"a\nb\x1b[2J"}, unknown("a\\x0ab\\x1b[2J")},   // control bytes cannot break the line
    Refusal{{"\x7f\xd0\x9a"}, unknown("\\x7f\xd0\x9a")},    // UTF-8 stays as it is
    // Start values with camsim-replay's names and rules; a refused one names its rule.
    Refusal{{"--set", "M=zz"}, "bad value for --set: M=zz (M must be a finite number)"},
    Refusal{{"--set=dfi=0"}, "bad value for --set: dfi=0 (dfi must be a whole number 1 or more)"},
    Refusal{{"--set", "fps=2"},
            "unknown name for --set: fps=2 (one of " + settableFieldNames() + ")"},
    Refusal{{"--set"}, "--set needs a value (NAME=VALUE)"},
    Refusal{{"--set", "M=1e"}, "bad value for --set: M=1e (M must be a finite number)"},    // an exponent needs digits
    Refusal{{"--set", "M=2e+"}, "bad value for --set: M=2e+ (M must be a finite number)"},
    Refusal{{"--help", "--set", "M=1e999"}, "bad value for --set: M=1e999 (M must be a finite number; 1e999 is too large for a double)"},
    Refusal{{"--set", "M=3", "--Set=N=1"}, unknown("--Set=N=1")},
    Refusal{{"--set", "M=\n"}, "bad value for --set: M=\\x0a (M must be a finite number)"},
    // The screens' language, named as camsim-replay's --lang names it.
    Refusal{{"--lang", "de"}, "bad value for --lang: de (ru or en)"},
    Refusal{{"--lang=EN"}, "bad value for --lang: EN (ru or en)"},
    Refusal{{"--lang="}, "bad value for --lang:  (ru or en)"},
    Refusal{{"--lang"}, "--lang needs a value (ru or en)"},
    Refusal{{"--Lang", "en"}, unknown("--Lang")}));

// --lang, in either spelling, holds over CAMSIM_LANG, which is not read then (nothing said of it);
// without --lang CAMSIM_LANG chooses.
TEST(CommandLine, LanguageOptionHoldsOverTheEnvironment) {
    const struct {
        std::vector<const char*> args;
        const char* variable;
        ScreenLanguage language;
        bool said;
    } cases[] = {
        {{"--lang", "en"}, nullptr, ScreenLanguage::english, false},
        {{"--lang=en"}, "ru", ScreenLanguage::english, false},
        {{"--lang", "ru"}, "en", ScreenLanguage::russian, false},
        {{"--lang", "ru"}, "xx", ScreenLanguage::russian, false},
        {{"--lang", "en", "--lang", "ru"}, nullptr, ScreenLanguage::russian, false},  // the last one
        {{}, "en", ScreenLanguage::english, false},
        {{"--set", "M=3"}, "xx", ScreenLanguage::russian, true},
    };
    for (const auto& c : cases) {
        const Outcome run = answerTo(c.args);
        ASSERT_TRUE(run.result.goOn) << run.err;
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* err = open_memstream(&text, &size);
        const ScreenLanguage language = screenLanguageOf(run.result, c.variable, err);
        std::fclose(err);
        std::free(text);
        const std::string shown = testing::PrintToString(std::vector<std::string>(c.args.begin(), c.args.end())) +
                                  " CAMSIM_LANG=" + (c.variable ? c.variable : "unset");
        EXPECT_EQ(language, c.language) << shown;
        EXPECT_EQ(size != 0, c.said) << shown;
    }
}

// Accepted values go on to the program in their order, the later of two for one field last; with
// --version or --help the program answers and does not run.
TEST(CommandLine, StartValuesGoOnInTheirOrder) {
    const Outcome run = answerTo({"--set", "M=3", "--set=N=1.5", "--set", "M=-2.5e-1"});
    EXPECT_TRUE(run.result.goOn);
    EXPECT_EQ(run.err, "");
    SimState s{};
    applyStartValues(s, run.result.startValues);
    EXPECT_EQ(run.result.startValues.size(), 3u);
    EXPECT_EQ(s.M, -0.25);
    EXPECT_EQ(s.N, 1.5);
    const Outcome version = answerTo({"--set", "M=3", "--version"});
    EXPECT_FALSE(version.result.goOn);
    EXPECT_EQ(version.result.status, 0);
    EXPECT_EQ(version.out, std::string("camsim ") + CAMSIM_VERSION + "\n");
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsStatusOne) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    char* errText = nullptr;
    std::size_t errSize = 0;
    std::FILE* err = open_memstream(&errText, &errSize);
    const char* args[] = {"camsim", "--help"};
    const CommandLineResult result = readCommandLine(2, args, full, err);
    std::fclose(full);
    std::fclose(err);
    const std::string message(errText, errSize);
    std::free(errText);
    EXPECT_FALSE(result.goOn);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(message, "camsim: cannot write the answer: No space left on device\n");
}

// CAMSIM_LANG: English only for "en"; another value is named in one line and leaves Russian.
TEST(CommandLine, ScreenLanguageFromTheEnvironment) {
    const struct {
        const char* value;
        ScreenLanguage language;
        const char* named;  // as the refusal names the value; null: nothing is said
    } cases[] = {
        {nullptr, ScreenLanguage::russian, nullptr},
        {"", ScreenLanguage::russian, nullptr},
        {"ru", ScreenLanguage::russian, nullptr},
        {"en", ScreenLanguage::english, nullptr},
        {"EN", ScreenLanguage::russian, "EN"},
        {"en_GB.UTF-8", ScreenLanguage::russian, "en_GB.UTF-8"},
        {"en\n", ScreenLanguage::russian, "en\\x0a"},
    };
    for (const auto& c : cases) {
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* err = open_memstream(&text, &size);
        const ScreenLanguage language = screenLanguageFrom(c.value, err);
        std::fclose(err);
        const std::string said(text, size);
        std::free(text);
        const std::string shown = c.value ? testing::PrintToString(std::string(c.value)) : "unset";
        EXPECT_EQ(language, c.language) << shown;
        const std::string expected = c.named == nullptr ? ""
                                     : "camsim: CAMSIM_LANG is " + everyScreenLanguage("\"") + ", not \"" + c.named +
                                           "\"; the screens stay in Russian\n";
        EXPECT_EQ(said, expected) << shown;
    }
}

}  // namespace
