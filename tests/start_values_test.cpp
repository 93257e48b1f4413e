// Start values by name, as camsim --set, camsim-replay --set and the page's address read them:
// each rule at its edges, for every field that follows it, and the wording of what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/start_values.h"

namespace {

// The edges of a rule: the values just inside and just outside, written out by hand.
struct Edge {
    const char* text;
    bool accepted;
    double value;  // when accepted
};

struct RuleEdges {
    StartRule rule;
    std::vector<Edge> edges;
};

const std::vector<RuleEdges> RULE_EDGES = {
    {StartRule::finite,
     {{"-1.7976931348623157e308", true, -1.7976931348623157e308},  // the smallest it takes
      {"-1.7976931348623159e308", false, 0},                       // the largest it refuses: -inf
      {"1.7976931348623157e308", true, 1.7976931348623157e308},
      {"4.9406564584124654e-324", true, 4.9406564584124654e-324},
      {"+3", true, 3},
      {"1e+20", true, 1e20},  // an exponent with its sign, as printf writes one
      {"-1.5E+1", true, -15}}},
    {StartRule::wholeFromOne,
     {{"1", true, 1},
      {"0.99999999999999989", false, 0},  // the double below 1
      {"1.0000000000000002", false, 0},
      {"+2", true, 2},
      {"1e+2", true, 100}}},
    {StartRule::zeroOrOne,
     {{"0", true, 0},
      {"-4.9406564584124654e-324", false, 0},
      {"4.9406564584124654e-324", false, 0},
      {"0.99999999999999989", false, 0},
      {"1", true, 1},
      {"+1", true, 1}}},
    {StartRule::positiveNormal,
     {{"2.2250738585072014e-308", true, 2.2250738585072014e-308},  // the smallest normal double
      {"2.2250738585072009e-308", false, 0},                       // the largest subnormal one
      {"1e-320", false, 0},
      {"+1.5", true, 1.5}}},
};

const RuleEdges* edgesOf(StartRule rule) {
    for (const RuleEdges& edges : RULE_EDGES)
        if (edges.rule == rule) return &edges;
    return nullptr;
}

TEST(StartValues, EveryRuleAtItsEdgesForEveryField) {
    for (const StateField& field : STATE_FIELDS) {
        if (field.startRule == StartRule::none) continue;
        const RuleEdges* edges = edgesOf(field.startRule);
        if (edges == nullptr) {
            ADD_FAILURE() << field.name << ": its rule has no edges in the table";
            continue;
        }
        for (const Edge& edge : edges->edges) {
            const std::string setting = std::string(field.name) + "=" + edge.text;
            const StartValueParse parsed = parseStartValue(setting);
            if (edge.accepted) {
                EXPECT_EQ(parsed.fault, StartValueFault::none) << setting << ": " << parsed.rule;
                EXPECT_EQ(parsed.start.field, field.number) << setting;
                EXPECT_EQ(parsed.start.value, edge.value) << setting;
            } else {
                EXPECT_EQ(parsed.fault, StartValueFault::badValue) << setting;
                EXPECT_EQ(parsed.rule.rfind(std::string(field.name) + " ", 0), 0U) << setting << ": " << parsed.rule;
            }
        }
    }
}

struct Refused {
    const char* setting;
    const char* message;
};

TEST(StartValues, RefusalsStateTheRuleAsItIs) {
    const Refused cases[] = {
        {"A=1e-320", "bad value for --set: A=1e-320 (A must be greater than 0, at least 2.2250738585072014e-308)"},
        {"B=0", "bad value for --set: B=0 (B must be greater than 0, at least 2.2250738585072014e-308)"},
        // A decimal comma is named where the point would make the value right.
        {"M=1,5", "bad value for --set: M=1,5 (M must be a finite number; write the decimal point: 1.5)"},
        {"dfi=2,0", "bad value for --set: dfi=2,0 (dfi must be a whole number 1 or more; write the decimal point: 2.0)"},
        {"dfi=1,5", "bad value for --set: dfi=1,5 (dfi must be a whole number 1 or more)"},
        {"M=1,5,2", "bad value for --set: M=1,5,2 (M must be a finite number)"},
        {"M=+-3", "bad value for --set: M=+-3 (M must be a finite number)"},
        {"M=+", "bad value for --set: M=+ (M must be a finite number)"},
        {"M=+inf", "bad value for --set: M=+inf (M must be a finite number)"},
        // The cause as it is: blanks, hexadecimal, a number past what a double holds.
        {"M=1.5 ", "bad value for --set: M=1.5  (M must be a finite number; no space around the number: 1.5)"},
        {"M= 1.5", "bad value for --set: M= 1.5 (M must be a finite number; no space around the number: 1.5)"},
        {"M= x", "bad value for --set: M= x (M must be a finite number)"},
        {"M=0x1p3", "bad value for --set: M=0x1p3 (M must be a finite number; hexadecimal is not read, write it in decimal: 8)"},
        {"dfi=0x1.8p0", "bad value for --set: dfi=0x1.8p0 (dfi must be a whole number 1 or more)"},
        {"M=1e-400", "bad value for --set: M=1e-400 (M must be a finite number; 1e-400 is too small for a double, which would make it 0)"},
        {"M=1e999", "bad value for --set: M=1e999 (M must be a finite number; 1e999 is too large for a double)"},
        // Without "=", whatever the name.
        {"M", "bad value for --set: M (NAME=VALUE is expected)"},
        {"fps", "bad value for --set: fps (NAME=VALUE is expected)"},
        {"", "bad value for --set:  (NAME=VALUE is expected)"},
    };
    for (const Refused& c : cases) EXPECT_EQ(setRefusal(c.setting, parseStartValue(c.setting)), c.message) << c.setting;
}

TEST(StartValues, TheAddressReadsTheSameRules) {
    const AddressSettings read = readAddressSettings("M=+3\nN=1,5\nA");
    ASSERT_EQ(read.starts.size(), 1U);
    EXPECT_EQ(read.starts[0].value, 3);
    EXPECT_EQ(read.refused, "N=1,5 (N must be a finite number; write the decimal point: 1.5); A (NAME=VALUE is expected)");
}

}  // namespace
