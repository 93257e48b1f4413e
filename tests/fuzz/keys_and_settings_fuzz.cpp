// Fuzzes the real program through camsim-replay's option parser: the input is a key script and
// start values. A line "set NAME=VALUE" is a value for --set; every other line belongs to the key
// script. Whatever the parser accepts runs for a few frames, the state checked after each.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/headless_run.h"
#include "tests/state_invariants.h"
#include "tools/replay/options.h"

namespace {

constexpr long FRAMES = 30;
// Each key a waiting screen reads is a pass of that screen: long repeats only make a run slow.
constexpr std::size_t MAX_KEYS = 2000;

[[noreturn]] void breach(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args = {"--keys", ""};
    for (std::size_t at = 0; at <= input.size();) {
        std::size_t end = input.find('\n', at);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(at, end - at);
        if (line.substr(0, 4) == "set ") {
            args.push_back("--set");
            args.emplace_back(line.substr(4));
        } else {
            args[1] += std::string(line) + " ";
        }
        at = end + 1;
    }
    const std::vector<std::string_view> views(args.begin(), args.end());
    const ParsedOptions parsed = parseOptions(views);
    if (!parsed.error.empty() || parsed.options.script.size() > MAX_KEYS) return 0;

    auto d = std::make_unique<Display>();
    auto s = std::make_unique<SimState>();
    HostContext host;
    host.script = parsed.options.script;
    double sampleCount = 0;
    runHeadless(
        *d, *s, host, FRAMES,
        [&](long frame) {
            // Start values may be any finite number, so the scales are not required to stay finite.
            const std::string why = stateBreach(*s, sampleCount, false);
            if (!why.empty()) breach("frame " + std::to_string(frame) + ": " + why);
            sampleCount = s->sampleCount;
        },
        [&] { applyStartValues(*s, parsed.options.settings); });
    return 0;
}
