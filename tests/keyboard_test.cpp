// The keyboard every host shares: the named keys by their script and DOM names, the DOM's key
// codes, and the rule that a letter of another alphabet becomes the US layout's character of
// the key that typed it, whatever the alphabet, while Latin letters and signs stay as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/keyboard.h"
#include "host/web/dom_key.h"

namespace {

// USB HID usages of the keys in the rows below.
constexpr int A = 4, E = 8, G = 10, Q = 20, T = 23, V = 25, W = 26, Y = 28, DIGIT_1 = 30, DIGIT_2 = 31,
              BRACKET_LEFT = 47, SEMICOLON = 51, QUOTE = 52, GRAVE = 53, COMMA = 54, SLASH = 56, ISO_BACKSLASH = 100;

// One press for programCharacter and the answer expected from it. Both rule tests below share this
// type: the first lists presses whose character is replaced, the second presses where received
// equals typed.
struct Typed {
    const char* what;
    char32_t typed;
    // The physical key, whatever its layout prints on it; 0 stands for no known key. The US
    // character is looked up from this, not from typed.
    int usage;
    // Kept apart because they act differently: Shift changes letters and signs, Caps Lock letters
    // only.
    bool shift, capsLock;
    char32_t received;
};

// The typed letter only shows that another alphabet is in use; the key, Shift and Caps Lock decide
// the result. On a letter key exactly one of Shift and Caps Lock gives a capital: Й on Q with Caps
// Lock gives Q, й with both gives q. On a sign key only Shift counts: Ж on the semicolon key gives
// ':' with Shift but ';' with Caps Lock.
TEST(LayoutRule, EachAlphabetReachesTheProgramAsTheUsKeys) {
    // The rows naming a first or last letter pin the ends of the alphabets' ranges, so a range
    // that is one letter too short fails here.
    const Typed cases[] = {
        {"Cyrillic й on Q", U'й', Q, false, false, U'q'},
        {"Cyrillic Й with Shift", U'Й', Q, true, false, U'Q'},
        {"Cyrillic Й with Caps Lock", U'Й', Q, false, true, U'Q'},
        {"Cyrillic й with Caps Lock and Shift", U'й', Q, true, true, U'q'},
        {"Cyrillic п on G", U'п', G, false, false, U'g'},
        {"Cyrillic х on [", U'х', BRACKET_LEFT, false, false, U'['},
        {"Cyrillic Ж with Shift on ;", U'Ж', SEMICOLON, true, false, U':'},
        {"Cyrillic Ж with Caps Lock: signs ignore it", U'Ж', SEMICOLON, false, true, U';'},
        {"Cyrillic ё on `", U'ё', GRAVE, false, false, U'`'},
        {"Cyrillic б on the comma key", U'б', COMMA, false, false, U','},
        {"Ukrainian є on the quote key", U'є', QUOTE, false, false, U'\''},
        {"Cyrillic supplement ԯ, the last one", U'ԯ', A, false, false, U'a'},
        {"Greek ς on W", U'ς', W, false, false, U'w'},
        {"Greek Ω with Shift on V", U'Ω', V, true, false, U'V'},
        {"Greek Ά, the first letter", U'Ά', A, true, false, U'A'},
        {"Armenian ա on A", U'ա', A, false, false, U'a'},
        {"Armenian Ա with Caps Lock", U'Ա', A, false, true, U'A'},
        {"Armenian և, the last letter", U'և', E, false, false, U'e'},
        {"Georgian ტ on T", U'ტ', T, false, false, U't'},
        {"Georgian თ with Shift on T: a caseless alphabet takes its case from Shift", U'თ', T, true, false, U'T'},
        {"Georgian Ⴀ, the first letter", U'Ⴀ', Q, false, false, U'q'},
        {"Hebrew ש on A", U'ש', A, false, false, U'a'},
        {"Hebrew א, the first letter", U'א', T, false, false, U't'},
        {"Hebrew ש with Caps Lock", U'ש', A, false, true, U'A'},
        {"Hebrew ת, the last letter, on the comma key", U'ת', COMMA, false, false, U','},
        {"Arabic ض on Q", U'ض', Q, false, false, U'q'},
        {"Arabic ي with Shift", U'ي', Q, true, false, U'Q'},
        {"Arabic ؠ, the first letter, on the ISO key beside Shift", U'\u0620', ISO_BACKSLASH, true, false, U'|'},
        {"a letter from a digit key gives the digit", U'ж', DIGIT_2, false, false, U'2'},
        {"a letter from a digit key with Shift gives its sign", U'ж', DIGIT_1, true, false, U'!'},
    };
    for (const Typed& c : cases)
        EXPECT_EQ(programCharacter(c.typed, c.usage, c.shift, c.capsLock), c.received) << c.what;
}

// The counterpart of the test above: too wide a rule fails here. The key alone must not trigger a
// replacement: on the 2 key ж becomes 2, but é stays é. Two rows sit right beside a range: ΅ is
// U+0385, one before Ά, and fathatan is U+064B, one after Arabic ي.
TEST(LayoutRule, LatinLettersSignsAndUnknownKeysStayAsTyped) {
    const Typed cases[] = {
        {"q on the US layout", U'q', Q, false, false, U'q'},
        {"Q with Caps Lock", U'Q', Q, false, true, U'Q'},
        {"German z on the Y key", U'z', Y, false, false, U'z'},
        {"French a on the Q key", U'a', Q, false, false, U'a'},
        {"French é on the 2 key", U'é', DIGIT_2, false, false, U'é'},
        {"German ä", U'ä', QUOTE, false, false, U'ä'},
        {"Polish ł", U'ł', A, false, false, U'ł'},
        {"the Russian layout's full stop on the slash key", U'.', SLASH, false, false, U'.'},
        {"№ on Shift+3: a sign, not a letter", U'№', DIGIT_1 + 2, true, false, U'№'},
        {"Greek ΅ before the letters: a sign", U'΅', A, false, false, U'΅'},
        {"Hebrew ׳ (geresh) after the letters: a sign", U'׳', QUOTE, false, false, U'׳'},
        {"Arabic fathatan after the letters: a mark", U'\u064B', A, false, false, U'\u064B'},
        {"Arabic-Indic digit ١", U'١', DIGIT_1, false, false, U'١'},
        {"a letter from a key without a US character", U'й', 0, false, false, U'й'},
        {"a letter from a keypad key", U'й', 89, false, false, U'й'},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong row by its
    // description.
    for (const Typed& c : cases)
        EXPECT_EQ(programCharacter(c.typed, c.usage, c.shift, c.capsLock), c.received) << c.what;
}

// Takes only the first length bytes, so whatever the array holds beyond them does not affect a
// comparison.
std::vector<int> bytesOf(const Key& key) { return std::vector<int>(key.bytes, key.bytes + key.length); }

// The PC's control bytes and BIOS scan codes, by the names the key scripts and the DOM use.
TEST(NamedKeys, ScriptAndDomNamesGiveTheSameBytes) {
    // A key without a character is a 0 followed by its scan code, so up is {0, 72} while enter is
    // the single byte 13. The function keys stand on both sides of a jump in the codes: F10 is 68,
    // F11 is 133.
    const struct {
        NamedKey named;
        const char* script;
        const char* dom;
        std::vector<int> bytes;
    } cases[] = {
        {NamedKey::enter, "enter", "Enter", {13}},          {NamedKey::escape, "esc", "Escape", {27}},
        {NamedKey::backspace, "backspace", "Backspace", {8}}, {NamedKey::tab, "tab", "Tab", {9}},
        {NamedKey::up, "up", "ArrowUp", {0, 72}},            {NamedKey::down, "down", "ArrowDown", {0, 80}},
        {NamedKey::left, "left", "ArrowLeft", {0, 75}},      {NamedKey::right, "right", "ArrowRight", {0, 77}},
        {NamedKey::home, "home", "Home", {0, 71}},          {NamedKey::end, "end", "End", {0, 79}},
        {NamedKey::pageUp, "pageup", "PageUp", {0, 73}},      {NamedKey::pageDown, "pagedown", "PageDown", {0, 81}},
        {NamedKey::insert, "insert", "Insert", {0, 82}},      {NamedKey::del, "delete", "Delete", {0, 83}},
        {NamedKey::f1, "f1", "F1", {0, 59}},                 {NamedKey::f2, "f2", "F2", {0, 60}},
        {NamedKey::f9, "f9", "F9", {0, 67}},                 {NamedKey::f10, "f10", "F10", {0, 68}},
        {NamedKey::f11, "f11", "F11", {0, 133}},             {NamedKey::f12, "f12", "F12", {0, 134}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bytesOf(keyOf(c.named)), c.bytes) << c.dom;
        Key key;
        // ASSERT ends the test here, since after a failed lookup key holds no answer worth
        // comparing.
        ASSERT_TRUE(keyFromDomName(c.dom, key)) << c.dom;
        EXPECT_EQ(bytesOf(key), c.bytes) << c.dom;
        ASSERT_TRUE(keyFromScriptName(c.script, key)) << c.script;
        EXPECT_EQ(bytesOf(key), c.bytes) << c.script;
    }
}

// The help texts' list of key names covers every name a key script takes, each once: a name
// stands alone, or inside a run "first … last" of the table's rows.
TEST(NamedKeys, TheHelpListsEveryScriptName) {
    std::vector<std::string> covered;
    // The added separator closes the last item too, so the loop needs no special case after it.
    // With "a, b" the text becomes "a, b, ": items are cut at 0 and 3, and the search from 6 finds
    // nothing and ends the loop.
    const std::string list = scriptKeyNames() + ", ";
    for (std::size_t at = 0, end; (end = list.find(", ", at)) != std::string::npos; at = end + 2) {
        const std::string item = list.substr(at, end - at);
        const std::size_t run = item.find(" … ");
        if (run == std::string::npos) {
            covered.push_back(item);
            continue;
        }
        // The length is counted in bytes: in UTF-8 the ellipsis takes three, so the separator is
        // five long, not three.
        const std::string first = item.substr(0, run), last = item.substr(run + std::string(" … ").size());
        // Walks the table from the row of the first name to that of the last, both included. A
        // last name standing before the first does not end the run, because ended needs inside. If
        // either name is not found in that order, ended stays false and the check after the loop
        // fails.
        bool inside = false, ended = false;
        for (const NamedKeyRow& row : NAMED_KEYS) {
            inside = inside || row.scriptName == first;
            if (inside) covered.push_back(row.scriptName);
            ended = inside && row.scriptName == last;
            if (ended) break;
        }
        EXPECT_TRUE(ended) << "the run \"" << item << "\" ends on no name after its first";
    }
    // The table's rows do not supply space, so it is put in front by hand. The lists are compared
    // in order: a missing name, a repeated one or one out of the table's order fails.
    std::vector<std::string> names{"space"};
    for (const NamedKeyRow& row : NAMED_KEYS) names.push_back(row.scriptName);
    EXPECT_EQ(covered, names) << scriptKeyNames();
}

// Letters count up from A at 4, so Z is 4 + 25 = 29. Digits start with 1 at 30, and 0 follows 9 at
// 39 instead of preceding 1. Any other code must give 0, the usage with which programCharacter
// leaves a letter as typed. "Key[" tests the upper end of the letters, as '[' comes right after
// 'Z' in ASCII.
TEST(DomKeys, CodesNameTheKeysThatTypeOnTheUsLayout) {
    const struct {
        const char* code;
        int usage;
    } cases[] = {
        {"KeyA", 4},  {"KeyZ", 29}, {"Digit1", 30}, {"Digit9", 38}, {"Digit0", 39}, {"Space", 44},
        {"Minus", 45}, {"Slash", 56}, {"IntlBackslash", 100},
        {"", 0}, {"Key", 0}, {"KeyAB", 0}, {"keyA", 0}, {"Key[", 0}, {"Digit", 0}, {"DigitX", 0}, {"Numpad5", 0},
        {"ShiftLeft", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(usageOfDomCode(c.code), c.usage) << '"' << c.code << '"';
}

// What the page hands over: the event's key, code, Shift and Caps Lock.
TEST(DomKeys, EventsGiveTheProgramsKeys) {
    // Named keys go by key, not code, so Enter from the keypad still gives 13. With an empty code
    // there is no US key to turn to, and ы arrives as its code page byte 0xEB. The euro sign is no
    // letter, so it does not become e, and the program gets no key for it.
    const struct {
        const char* key;
        const char* code;
        bool shift, capsLock;
        std::vector<int> bytes;  // empty: no key for the program
    } cases[] = {
        {"m", "KeyM", false, false, {'m'}},      {"M", "KeyM", true, false, {'M'}},
        {"п", "KeyG", false, false, {'g'}},      {"П", "KeyG", true, false, {'G'}},
        {"Ь", "KeyM", false, true, {'M'}},       {"ש", "KeyA", true, false, {'A'}},
        {"ы", "", false, false, {0xEB}},         {"Я", "", false, false, {0x9F}},
        {"ё", "", false, false, {0xF1}},         {" ", "Space", false, false, {' '}},
        {"+", "Equal", true, false, {'+'}},      {"ArrowUp", "ArrowUp", false, false, {0, 72}},
        {"Enter", "NumpadEnter", false, false, {13}}, {"F10", "F10", false, false, {0, 68}},
        {"Shift", "ShiftLeft", true, false, {}}, {"Dead", "Quote", false, false, {}},
        {"€", "KeyE", false, false, {}},         {"F13", "F13", false, false, {}},
        {"", "", false, false, {}},              {"ab", "KeyA", false, false, {}},
    };
    for (const auto& c : cases) {
        Key key;
        // key is read only when the call succeeded. A refusal turns into an empty list, so a
        // single comparison checks both the answer and the bytes.
        const bool given = keyFromDom(c.key, c.code, c.shift, c.capsLock, key);
        EXPECT_EQ(given ? bytesOf(key) : std::vector<int>{}, c.bytes) << '"' << c.key << "\" " << c.code;
    }
}

}  // namespace
