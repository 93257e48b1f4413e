// The page's address read by the program: its start values, the language of the screens, and
// one line for what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/start_values.h"
#include "tests/screen_languages.h"

namespace {

// One address and what reading it must yield. The settings in lines are separated by newlines, and
// it is a std::string because one case carries a NUL, which would end a C string early.
struct AddressCase {
    const char* name;
    std::string lines;
    ScreenLanguage language;
    // Compared index by index, so the entries stand in the order the reader returns them.
    std::vector<StartValue> starts;
    std::string refused;  // its beginning
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AddressCase; a failure then shows the case's name.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

struct AddressSettingsTest : ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressSettingsTest, LanguageStartValuesAndRefusals) {
    const AddressCase& c = GetParam();
    const AddressSettings read = readAddressSettings(c.lines);
    EXPECT_EQ(read.language, c.language);
    // ASSERT ends the test on a different count, which keeps the loop below from indexing past the
    // end of read.starts.
    ASSERT_EQ(read.starts.size(), c.starts.size());
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
        EXPECT_EQ(read.starts[i].field, c.starts[i].field) << "start value " << i;
        EXPECT_EQ(read.starts[i].value, c.starts[i].value) << "start value " << i;
    }
    EXPECT_EQ(read.refused.substr(0, c.refused.size()), c.refused);
    // An empty expected beginning matches any text in the check above, so only this line fails
    // when a case expects no refusal and gets one.
    EXPECT_EQ(read.refused.empty(), c.refused.empty()) << read.refused;
}

const auto RU = ScreenLanguage::russian;
const auto EN = ScreenLanguage::english;
const std::string LANG_RULE = "lang is " + everyScreenLanguage();

// The last function turns each name into part of the test's name, so names must be unique and hold
// only letters, digits and underscores. The length 8 in the NUL case counts M=3, the NUL, the
// newline and N=1.
INSTANTIATE_TEST_SUITE_P(
    Address, AddressSettingsTest,
    ::testing::Values(AddressCase{"nothing", "", RU, {}, ""},
                      AddressCase{"english", "lang=en", EN, {}, ""},
                      AddressCase{"russian", "lang=ru", RU, {}, ""},
                      AddressCase{"the_last_counts", "lang=en\nlang=ru", RU, {}, ""},
                      AddressCase{"among_start_values", "M=3\nlang=en\nN=1.5", EN, {{&SimState::M, 3}, {&SimState::N, 1.5}}, ""},
                      AddressCase{"another_language", "lang=xx", RU, {}, "lang=xx (" + LANG_RULE + ")"},
                      AddressCase{"a_refused_one_keeps_the_choice", "lang=en\nlang=EN", EN, {}, "lang=EN (" + LANG_RULE + ")"},
                      AddressCase{"empty", "lang=", RU, {}, "lang= (" + LANG_RULE + ")"},
                      AddressCase{"both_refusals_in_one_line", "lang=xx\nM=zz\nB=2", RU, {{&SimState::B, 2}},
                                  "lang=xx (" + LANG_RULE + "); M=zz (M must be a finite number)"},
                      AddressCase{"not_the_name", "language=en", RU, {}, "language=en (one of AlphaP"},
                      // The line reaches the page as a C string: a NUL would cut it there.
                      AddressCase{"a_nul_is_named", std::string("M=3\0\nN=1", 8), RU, {{&SimState::N, 1}},
                                  "M=3%00 (M must be a finite number)"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

}  // namespace
