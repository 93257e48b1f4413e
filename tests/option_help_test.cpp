// The options of a usage: the help from its column on after a short lead, on the next line after
// a lead that would leave fewer than two blanks, and wrapped within 80 columns counted in
// characters, not bytes.
#include <gtest/gtest.h>

#include <string>

#include "messages/messages.h"

namespace {

struct OptionHelpCase {
    const char* name;
    const char* lead;
    std::string help;
    std::size_t column;
    std::string expected;
};

void PrintTo(const OptionHelpCase& c, std::ostream* os) { *os << c.name; }

class OptionHelp : public ::testing::TestWithParam<OptionHelpCase> {};

TEST_P(OptionHelp, SetsTheHelpInItsColumn) {
    const OptionHelpCase& c = GetParam();
    EXPECT_EQ(optionHelp(c.lead, c.help, c.column), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionHelp,
    ::testing::Values(
        OptionHelpCase{"short_lead", "  --frames N", "stop  after N", 21, "  --frames N         stop after N\n"},
        OptionHelpCase{"two_blanks_left", "  --page shown|draw", "the page", 21, "  --page shown|draw  the page\n"},
        OptionHelpCase{"one_blank_left", "  --page shown|drawn", "the page", 21,
                       "  --page shown|drawn\n" + std::string(21, ' ') + "the page\n"},
        OptionHelpCase{"long_lead", "  --png-aspect native|4:3", "640 x 350", 21,
                       "  --png-aspect native|4:3\n" + std::string(21, ' ') + "640 x 350\n"},
        // The Russian lead of camsim's --set is 20 characters of 36 bytes.
        OptionHelpCase{"long_utf8_lead", "  --set ИМЯ=ЗНАЧЕНИЕ", "начать", 20,
                       "  --set ИМЯ=ЗНАЧЕНИЕ\n" + std::string(20, ' ') + "начать\n"},
        // 21 + 50 + 1 + 10 is 82: the second word goes to the next line, under the first.
        OptionHelpCase{"wrapped", "  --x", std::string(50, 'a') + " " + std::string(10, 'b') + " c", 21,
                       "  --x" + std::string(16, ' ') + std::string(50, 'a') + "\n" + std::string(21, ' ') +
                           std::string(10, 'b') + " c\n"},
        // 59 letters of two bytes each fit beside the column: 21 + 59 = 80 characters.
        OptionHelpCase{"utf8_counts_characters", "  --y", [] {
                           std::string w;
                           for (int i = 0; i < 59; ++i) w += "ж";
                           return w;
                       }(),
                       21, [] {
                           std::string w = "  --y" + std::string(16, ' ');
                           for (int i = 0; i < 59; ++i) w += "ж";
                           return w + "\n";
                       }()},
        // Two words of 29 two-byte letters: 80 characters on one line, though 138 bytes.
        OptionHelpCase{"utf8_words_fit_by_characters", "  --w", [] {
                           std::string w;
                           for (int i = 0; i < 29; ++i) w += "ж";
                           return w + " " + w;
                       }(),
                       21, [] {
                           std::string w;
                           for (int i = 0; i < 29; ++i) w += "ж";
                           return "  --w" + std::string(16, ' ') + w + " " + w + "\n";
                       }()},
        OptionHelpCase{"exactly_eighty", "  --z", std::string(29, 'a') + " " + std::string(29, 'b'), 21,
                       "  --z" + std::string(16, ' ') + std::string(29, 'a') + " " + std::string(29, 'b') + "\n"}),
    [](const ::testing::TestParamInfo<OptionHelpCase>& info) { return std::string(info.param.name); });

}  // namespace
