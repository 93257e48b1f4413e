// Fuzzes camsim-replay's command line: the input is its arguments, separated by zero bytes. A
// refused command line has one line that names the fault and points to --help; an accepted one
// holds only values the tool can run with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/replay/options.h"

namespace {

// The abort is what the fuzzer records as a crash, so a broken rule stops the run with the input
// that caused it, and the line on stderr names the rule.
[[noreturn]] void breach(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void checkAccepted(const ReplayOptions& o) {
    if (o.frames < 0) breach("negative frame count", std::to_string(o.frames));
    // Asking for the good range and negating it also reports NaN, which a plain test for being at
    // or below 0 would let through.
    if (!(std::isfinite(o.frameTime) && o.frameTime > 0)) breach("frame time not above 0", std::to_string(o.frameTime));
    if (!(o.startTime >= 0 && o.startTime < 86400)) breach("start time outside the day", std::to_string(o.startTime));
    for (const Setting& setting : o.settings)
        if (!std::isfinite(setting.value)) breach("start value not finite", std::to_string(setting.value));
    // A key holds one character byte, or a 0 followed by a scan code, so any length but 1 or 2 is
    // a breach.
    for (const ScriptedKey& key : o.script) {
        if (key.key.length < 1 || key.key.length > 2) breach("key of no length", std::to_string(key.key.length));
        if (key.frame < 0) breach("key frame below 0", std::to_string(key.frame));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    // Empty arguments in the middle are kept and a closing zero byte adds none: "a\0\0b" gives
    // "a", "" and "b", while "a\0" gives just "a".
    for (std::size_t at = 0; at < input.size();) {
        std::size_t end = input.find('\0', at);
        if (end == std::string_view::npos) end = input.size();
        // The views point into the fuzzer's buffer, so they hold only during this call.
        args.push_back(input.substr(at, end - at));
        at = end + 1;
    }
    const ParsedOptions parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        if (parsed.error.find('\n') != std::string::npos || parsed.error.find('\r') != std::string::npos)
            breach("an error message of more than one line", parsed.error);
        const std::string_view pointer = helpPointer();
        // The length is compared first because the unsigned subtraction below would wrap round for
        // a message shorter than the pointer.
        if (parsed.error.size() < pointer.size() ||
            parsed.error.compare(parsed.error.size() - pointer.size(), pointer.size(), pointer) != 0)
            breach("a refusal without the pointer to --help", parsed.error);
        return 0;
    }
    if (!parsed.options.help && !parsed.options.version) checkAccepted(parsed.options);
    return 0;
}
