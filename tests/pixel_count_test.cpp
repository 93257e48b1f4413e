// The pixels that the first frames write, for both profiles: the figure that the performance
// floor is built on, and a guard against drawing that grows by accident.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/headless/headless_run.h"
#include "host/headless/key_script.h"

namespace {

constexpr long FRAMES = 5;

// Pixel writes of each of the first frames; the first counted from the menu's last key.
std::vector<std::uint64_t> pixelWritesOfFrames(const char* script) {
    auto d = std::make_unique<Display>();
    auto s = std::make_unique<SimState>();
    HostContext host;
    host.script = parseKeyScript(script).keys;
    std::uint64_t before = 0;
    host.beforeWaitingKey = [&] { before = d->pixelWrites; };
    std::vector<std::uint64_t> writes;
    runHeadless(*d, *s, host, FRAMES, [&](long) {
        writes.push_back(d->pixelWrites - before);
        before = d->pixelWrites;
    });
    return writes;
}

// The pixels that each of the first five frames writes, per profile; a failure names the profile
// and the frame whose count moved.
TEST(PixelWrites, FirstFramesOfBothProfiles) {
    const struct {
        const char* profile;
        const char* keys;
        std::vector<std::uint64_t> pinned;
    } cases[] = {
        {"ellipse", "x 1", {602807, 541837, 541837, 542285, 542413}},
        {"trochoid", "x 1 1:5", {602807, 542153, 542207, 542725, 542874}},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint64_t> writes = pixelWritesOfFrames(c.keys);
        ASSERT_EQ(writes.size(), c.pinned.size()) << c.profile << ": frames run";
        for (std::size_t frame = 0; frame < writes.size(); ++frame)
            EXPECT_EQ(writes[frame], c.pinned[frame]) << c.profile << ", frame " << frame + 1 << ": pixel writes";
    }
}

}  // namespace
