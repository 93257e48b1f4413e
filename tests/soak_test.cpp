// Soak: the real program under a long stream of seeded random keys, the state checked after every
// frame. CAMSIM_SOAK_FRAMES sets the number of frames (200 000 in a sanitizer build, 20 000
// otherwise) and CAMSIM_SOAK_SEED the seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/sim_state.h"
#include "display/display.h"
#include "display/keyboard.h"
#include "host/headless/headless_run.h"
#include "tests/state_invariants.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long DEFAULT_FRAMES = 200000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long DEFAULT_FRAMES = 200000;
#else
constexpr long DEFAULT_FRAMES = 20000;
#endif
#else
constexpr long DEFAULT_FRAMES = 20000;
#endif

long numberFromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtol(text, nullptr, 10);
}

std::string keyText(Key key) { return std::string(reinterpret_cast<const char*>(key.bytes), key.length); }

// Where the program waits, as the keys sent so far lead it.
enum class Where { title, menu, help, about, simulation, overlay };

// Writes the random key stream and follows the navigation it causes, so that it never sends a key
// that ends the program ("q" in the frames, "4" in the menu) and knows the key of every frame.
class KeyStream {
public:
    explicit KeyStream(unsigned long long seed) : random_(seed) {}

    // Appends keys until at least `count` are waiting and the stream is back in the frames.
    void fill(std::vector<ScriptedKey>& script, std::size_t count) {
        while (script.size() < count || where_ != Where::simulation) step(script);
    }

    // The key the frame reads (empty when none), in the order of the frames.
    std::deque<std::string> frameKeys;

private:
    // Every kind of key the keyboard gives: the editing keys, the navigation keys, digits,
    // upper-case and Cyrillic look-alikes, other characters and keys without a character.
    static Key pick(std::mt19937_64& random, const std::vector<Key>& keys) {
        return keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
    }

    Key anyKey() {
        static const std::vector<Key> keys = {
            characterKey('-'), characterKey('+'), characterKey(' '), characterKey('g'), characterKey('5'),
            characterKey('m'), characterKey('h'), characterKey('q'), characterKey('M'), characterKey('H'),
            characterKey('Q'), characterKey('G'), characterKey('='), characterKey('_'), characterKey('0'),
            characterKey('1'), characterKey('2'), characterKey('3'), characterKey('4'), characterKey('9'),
            characterKey('x'), characterKey(13), characterKey(27), characterKey(8), characterKey(9),
            characterKey(0x8C), characterKey(0xAC), characterKey(0x8D), characterKey(0xAD), characterKey(0x83),
            scanCodeKey(scan::UP), scanCodeKey(scan::DOWN), scanCodeKey(scan::LEFT), scanCodeKey(scan::RIGHT),
            scanCodeKey(scan::F1), scanCodeKey(scan::F12), scanCodeKey(scan::HOME), scanCodeKey(scan::DELETE),
            scanCodeKey(0), scanCodeKey(0xFF),
        };
        return pick(random_, keys);
    }

    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    void send(std::vector<ScriptedKey>& script, Key key, long frame) { script.push_back(ScriptedKey{key, frame}); }

    // One frame, or one key read by a waiting screen.
    void step(std::vector<ScriptedKey>& script) {
        switch (where_) {
        case Where::simulation: frame(script); return;
        case Where::title: send(script, anyKey(), 0); where_ = Where::menu; return;
        case Where::overlay: screenKey(script, ' ', 0.3, Where::simulation); return;
        case Where::help: screenKey(script, '0', 0.3, Where::menu); return;
        case Where::about:
            if (chance(0.2)) {
                send(script, characterKey('3'), 0);
                where_ = Where::help;
                return;
            }
            screenKey(script, '0', 0.3, Where::menu);
            return;
        case Where::menu: menuKey(script); return;
        }
    }

    // A waiting screen that leaves on `exitKey` and ignores the rest.
    void screenKey(std::vector<ScriptedKey>& script, char exitKey, double p, Where next) {
        if (chance(p)) {
            send(script, characterKey(static_cast<std::uint8_t>(exitKey)), 0);
            where_ = next;
            return;
        }
        Key key = anyKey();
        while (keyText(key) == std::string(1, exitKey) || (where_ == Where::about && keyText(key) == "3")) key = anyKey();
        send(script, key, 0);
    }

    void menuKey(std::vector<ScriptedKey>& script) {
        static const std::vector<Key> digits = {characterKey('0'), characterKey('1'), characterKey('2'),
                                                characterKey('3'), characterKey('5'), characterKey('9')};
        Key key = chance(0.5) ? pick(random_, digits) : anyKey();
        while (keyText(key) == "4") key = anyKey();
        send(script, key, 0);
        const std::string text = keyText(key);
        if (text == "1") where_ = Where::simulation;
        if (text == "2") where_ = Where::about;
        if (text == "3") where_ = Where::help;
    }

    void frame(std::vector<ScriptedKey>& script) {
        const long frame = nextFrame_++;
        if (chance(0.15)) {  // a frame without a key
            frameKeys.push_back("");
            return;
        }
        static const std::vector<Key> editing = {characterKey('-'), characterKey('+'), characterKey(' '),
                                                 characterKey('g'), characterKey('5')};
        Key key = chance(0.7) ? pick(random_, editing) : anyKey();
        if (keyText(key) == "m" && !chance(0.1)) key = characterKey('+');  // keep most frames running
        if (keyText(key) == "h" && !chance(0.2)) key = characterKey('-');
        while (keyText(key) == "q") key = anyKey();
        send(script, key, frame);
        frameKeys.push_back(keyText(key));
        if (keyText(key) == "m") where_ = Where::title;
        if (keyText(key) == "h") where_ = Where::overlay;
    }

    std::mt19937_64 random_;
    Where where_ = Where::title;
    long nextFrame_ = 1;
};

struct SoakBreach {
    std::string what;
};

TEST(Soak, RandomKeysKeepTheStateSoundInEveryFrame) {
    const long frames = numberFromEnvironment("CAMSIM_SOAK_FRAMES", DEFAULT_FRAMES);
    const auto seed = static_cast<unsigned long long>(numberFromEnvironment("CAMSIM_SOAK_SEED", 20261222));
    auto d = std::make_unique<Display>();
    auto s = std::make_unique<SimState>();
    HostContext host;
    KeyStream stream(seed);
    stream.fill(host.script, 4096);

    double sampleCount = 0;
    const auto afterFrame = [&](long frame) {
        const auto fail = [&](const std::string& what) {
            throw SoakBreach{"frame " + std::to_string(frame) + " (seed " + std::to_string(seed) + "): " + what};
        };
        const std::string breach = stateBreach(*s, sampleCount);
        if (!breach.empty()) fail(breach);
        sampleCount = s->sampleCount;
        if (stream.frameKeys.empty() || s->keyPressed != stream.frameKeys.front())
            fail("the frame read another key than the stream sent: the navigation went astray");
        stream.frameKeys.pop_front();
        // Only the keys not yet read are kept, so that a long run holds no more than a few thousand.
        if (host.script.size() - host.nextKey < 1024) {
            host.script.erase(host.script.begin(), host.script.begin() + static_cast<long>(host.nextKey));
            host.nextKey = 0;
            stream.fill(host.script, 4096);
        }
    };
    RunResult result;
    try {
        result = runHeadless(*d, *s, host, frames, afterFrame);
    } catch (const SoakBreach& breach) {
        FAIL() << breach.what;
    }
    EXPECT_EQ(result.ending, RunEnding::framesDone);
    EXPECT_EQ(result.frames, frames);
}

}  // namespace
