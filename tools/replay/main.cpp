// camsim-replay: runs the real program on the headless host with a scripted keyboard and a
// virtual clock, and writes what it showed and computed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "messages/messages.h"
#include "tools/replay/options.h"
#include "tools/replay/replay_run.h"

namespace {

// Flushed here, so that an answer lost to a closed or full standard output shows in the status.
int answer(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "camsim-replay: %s\n",
                     formatted(_("cannot write the answer: %s"), std::strerror(errno)).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    keepStandardErrorOpen();
    setUpMessages();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parseOptions(args);
    const std::string error = parsed.error.empty() ? sharedFileRefusal(parsed.options) : parsed.error;
    if (!error.empty()) {
        std::fprintf(stderr, "camsim-replay: %s\n", error.c_str());
        return 2;
    }
    if (parsed.options.help) return answer(usageText());
    if (parsed.options.version) return answer(VERSION_LINE);
    return replay(parsed.options);
}
