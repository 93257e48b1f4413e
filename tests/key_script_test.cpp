// Key scripts: every key name with the byte or scan code the program receives, names in any
// case, and when a press held for a frame is delivered.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "host/headless/key_script.h"

namespace {

struct NamedKeyCase {
    const char* name;
    int first;   // the character byte, or 0 for a key without a character
    int second;  // the PC scan code of a key without a character
};

// The bytes of a PC keyboard: ASCII control characters, and the BIOS scan codes of the keys
// without a character.
const NamedKeyCase NAMED_KEY_CASES[] = {
    {"space", 32, -1}, {"enter", 13, -1}, {"esc", 27, -1},  {"tab", 9, -1},   {"backspace", 8, -1},
    {"up", 0, 72},     {"down", 0, 80},   {"left", 0, 75},  {"right", 0, 77}, {"home", 0, 71},
    {"end", 0, 79},    {"pageup", 0, 73}, {"pagedown", 0, 81}, {"insert", 0, 82}, {"delete", 0, 83}, {"f1", 0, 59},
    {"f2", 0, 60},     {"f3", 0, 61},     {"f4", 0, 62},    {"f5", 0, 63},    {"f6", 0, 64},
    {"f7", 0, 65},     {"f8", 0, 66},     {"f9", 0, 67},    {"f10", 0, 68},   {"f11", 0, 133},
    {"f12", 0, 134},
};

std::vector<int> bytesOf(const Key& key) { return std::vector<int>(key.bytes, key.bytes + key.length); }

std::vector<int> expectedBytes(const NamedKeyCase& c) {
    return c.second < 0 ? std::vector<int>{c.first} : std::vector<int>{c.first, c.second};
}

TEST(KeyScript, EveryNameGivesItsByteOrScanCodeInAnyCase) {
    for (const NamedKeyCase& c : NAMED_KEY_CASES) {
        std::string upper = c.name, mixed = c.name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        mixed[0] = upper[0];
        for (const std::string& name : {std::string(c.name), upper, mixed}) {
            Key key;
            ASSERT_TRUE(keyByName(name, key)) << name;
            EXPECT_EQ(bytesOf(key), expectedBytes(c)) << name;
        }
    }
}

// A name is matched whole: a part of one, or one with more after it, names no key unless it is
// itself a name or a single character.
TEST(KeyScript, PartsOfANameAreRefused) {
    for (const NamedKeyCase& c : NAMED_KEY_CASES) {
        const std::string name = c.name;
        for (std::size_t length = 2; length <= name.size() + 1; ++length) {
            const std::string part = length <= name.size() ? name.substr(0, length) : name + "x";
            bool named = false;
            for (const NamedKeyCase& other : NAMED_KEY_CASES) named = named || part == other.name;
            if (named) continue;
            Key key;
            EXPECT_FALSE(keyByName(part, key)) << part;
            EXPECT_NE(parseKeyScript("x " + part).error, "") << part;
        }
    }
}

TEST(KeyScript, SingleCharactersKeepTheirCaseAndCodePage) {
    const struct {
        const char* text;
        int byte;
    } cases[] = {{"m", 'm'}, {"M", 'M'}, {"F", 'F'}, {"+", '+'}, {"\"", '"'}, {"ж", 0xA6}, {"Ж", 0x86}};
    for (const auto& c : cases) {
        Key key;
        ASSERT_TRUE(keyByName(c.text, key)) << c.text;
        EXPECT_EQ(bytesOf(key), std::vector<int>{c.byte}) << c.text;
    }
    Key key;
    EXPECT_FALSE(keyByName("entr", key));
    EXPECT_FALSE(keyByName("f13", key));
    EXPECT_FALSE(keyByName("\t", key));
}

std::vector<long> framesOf(const char* script) {
    const KeyScriptResult parsed = parseKeyScript(script);
    EXPECT_EQ(parsed.error, "") << script;
    std::vector<long> frames;
    for (const ScriptedKey& key : parsed.keys) frames.push_back(key.frame);
    return frames;
}

// The host delivers a press whose frame has been reached at once; the script keeps the frames.
TEST(KeyScript, FramesAreKeptAsWrittenEvenWhenTheyGoBack) {
    EXPECT_EQ(framesOf("x 1 18:+*2 18:g*4"), (std::vector<long>{0, 0, 18, 19, 18, 19, 20, 21}));
    EXPECT_EQ(framesOf("5:+ 3:g space*2"), (std::vector<long>{5, 3, 0, 0}));
    EXPECT_EQ(framesOf("7:F1*2"), (std::vector<long>{7, 8}));
    // Frames of ten digits, and where a long has 64 bits as far past 32 as --frames goes.
    EXPECT_EQ(framesOf("1234567890:+"), (std::vector<long>{1234567890L}));
    if (sizeof(long) > 4) {
        EXPECT_EQ(framesOf("2147483648:+*2"),
                  (std::vector<long>{static_cast<long>(2147483648LL), static_cast<long>(2147483649LL)}));
    }
}

// The presses of the whole script are bounded, and the refusal says how many it asked for; a
// count of ten digits is out of range, not a bad token.
TEST(KeyScript, PressesAreBoundedInAll) {
    const struct {
        const char* script;
        long presses;     // of a sound script
        const char* error;
    } cases[] = {
        {"x*1000000", 1000000, ""},
        {"x*999999 1", 1000000, ""},
        {"x*1000000 1", 0, "the script presses 1000001 keys in all, more than the 1000000 a run takes"},
        {"+*1000000 -*1000000 g*1000000", 0, "the script presses 3000000 keys in all, more than the 1000000 a run takes"},
        {"+*1000000000", 0, "repeat count outside 1 … 1000000: +*1000000000"},
        {"+*100000000000000000", 0, "repeat count outside 1 … 1000000: +*100000000000000000"},  // eighteen digits
        {"100000000000000000:+", 1, ""},
    };
    for (const auto& c : cases) {
        const KeyScriptResult parsed = parseKeyScript(c.script);
        EXPECT_EQ(parsed.error, c.error) << c.script;
        EXPECT_EQ(static_cast<long>(parsed.keys.size()), c.presses) << c.script;
    }
}

}  // namespace
