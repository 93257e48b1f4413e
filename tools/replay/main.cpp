// camsim-replay: runs the real program on the headless host with a scripted keyboard and a
// virtual clock, and writes what it showed and computed.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "messages/messages.h"
#include "tools/replay/options.h"
#include "tools/replay/replay_run.h"

int main(int argc, char** argv) {
    const bool standardErrorClosed = keepStandardErrorOpen();
    setUpMessages();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parseOptions(args);
    const std::string error = parsed.error.empty() ? sharedFileRefusal(parsed.options) : parsed.error;
    if (!error.empty()) {
        std::fprintf(stderr, "camsim-replay: %s\n", error.c_str());
        return 2;
    }
    if (parsed.options.help) return writeAnswer("camsim-replay", usageText().c_str(), stdout, stderr);
    if (parsed.options.version) return writeAnswer("camsim-replay", VERSION_LINE, stdout, stderr);
    return replay(parsed.options, standardErrorClosed);
}
