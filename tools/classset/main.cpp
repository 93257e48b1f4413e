// camsim-classset: a class set of camsim mechanisms, a variant a student, with the handout and
// the teacher's answer key.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "messages/messages.h"
#include "tools/classset/class_options.h"
#include "tools/classset/class_set.h"

int main(int argc, char** argv) {
    const bool standardErrorClosed = keepStandardErrorOpen();
    setUpMessages();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedClassOptions parsed = parseClassOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "camsim-classset: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) return writeAnswer("camsim-classset", classUsageText().c_str(), stdout, stderr);
    if (parsed.options.version) return writeAnswer("camsim-classset", CLASS_VERSION_LINE, stdout, stderr);
    return makeClassSet(parsed.options, standardErrorClosed);
}
