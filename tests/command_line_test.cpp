// camsim's own command line: what it answers, what it refuses, and that a refusal is one line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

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
        EXPECT_EQ(run.out.rfind("Usage: camsim [--help | --version]\n", 0), 0u) << run.out;
        for (const char* part : {"Space", "Alt+Enter", "SDL_VIDEODRIVER", "CAMSIM_RENDERER", "Exit status:",
                                 "\n  2  an argument"})
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
}

TEST(CommandLine, UsageFitsAnEightyColumnTerminal) {
    const std::string usage = CAMSIM_USAGE;
    std::size_t start = 0;
    for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
    EXPECT_EQ(start, usage.size()) << "the usage ends with a newline";
}

struct Refusal {
    std::vector<const char*> args;
    const char* shown;  // how the refused argument appears in the message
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
    EXPECT_EQ(run.err, std::string("camsim: unknown argument: ") + refusal.shown +
                           " (--help or --version); see camsim --help\n");
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineRefusal, ::testing::Values(
    Refusal{{"foo"}, "foo"},
    Refusal{{""}, ""},
    Refusal{{"-"}, "-"},
    Refusal{{"--"}, "--"},
    Refusal{{"--Version"}, "--Version"},      // options are case-sensitive
    Refusal{{"--help=all"}, "--help=all"},
    Refusal{{"-v"}, "-v"},
    Refusal{{"--version", "extra"}, "extra"},  // nothing is answered when any argument is refused
    Refusal{{"--help", "--keys", "x"}, "--keys"},
    Refusal{{"a\nb\x1b[2J"}, "a\\x0ab\\x1b[2J"},   // control bytes cannot break the line
    Refusal{{"\x7f\xd0\x9a"}, "\\x7f\xd0\x9a"}));  // UTF-8 stays as it is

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

}  // namespace
