/*
 * Runs the whole job: draws the variants, builds their links, works out the key if a key is
 * wanted, and writes the documents asked for. Each document is first queued as an Output with a
 * function that will write it, so clashing names are refused before the replays start. writeAll
 * then opens all the files, writes them in turn and hands them to finishOutputs.
 */
#include "tools/classset/class_set.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <thread>

#include "messages/messages.h"
#include "report/exact_comparison.h"
#include "tools/classset/answer_key.h"
#include "tools/classset/documents.h"
#include "tools/replay/output_file.h"
#include "tools/replay/output_messages.h"

namespace {

// The replays run side by side, on as many threads as the machine has, up to this.
constexpr unsigned MAX_THREADS = 8;

// `target` points into the caller's ClassOptions, which must outlive the list; `write` returns
// false on failure.
struct Output {
    const char* option;
    const std::string* target;
    std::function<bool(std::FILE*)> write;
};

// Reads errno, so it must come straight after the call that failed.
void reportWriteError(const OutputFile& out) {
    std::fprintf(stderr, "camsim-classset: %s\n", outputError(out, errno).c_str());
}

int refuse(const std::string& why) {
    std::fprintf(stderr, "camsim-classset: %s%s\n", why.c_str(), _("; see camsim-classset --help"));
    return 2;
}

// Every output or none: all are written and closed before any replaces its file.
int writeAll(const std::vector<Output>& outputs, bool standardErrorClosed) {
    std::vector<OutputFile> files(outputs.size());
    const auto discardAll = [&] {
        for (OutputFile& file : files) discardOutput(file);
        return 1;
    };
    // All are opened before any is written, so a path that can't be opened ends the run before a
    // document is drawn.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (!openOutput(files[i], *outputs[i].target, standardErrorClosed)) {
            reportWriteError(files[i]);
            return discardAll();
        }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Cleared so that an old errno is not blamed for this failure; a writer that fails without
        // setting one is reported as EIO.
        errno = 0;
        if (!outputs[i].write(files[i].file)) {
            files[i].error = errno != 0 ? errno : EIO;
            break;
        }
    }
    return finishOutputs(files, "camsim-classset");
}

}  // namespace

int makeClassSet(const ClassOptions& options, bool standardErrorClosed) {
    removeAsideFilesOnSignals();
    const VariantsResult drawn = drawVariants(options.students, options.seed, options.profile, options.ranges);
    if (!drawn.refusal.empty()) return refuse(drawn.refusal);
    std::vector<std::string> addresses;
    for (const Variant& v : drawn.variants) addresses.push_back(variantAddress(options.address, v, options.language));

    std::vector<Output> outputs;
    // Still empty when the functions below capture it by reference; it is filled before writeAll
    // calls them.
    std::vector<KeyRow> rows;
    const auto add = [&](const char* option, const std::string& target, std::function<bool(std::FILE*)> write) {
        if (!target.empty()) outputs.push_back({option, &target, std::move(write)});
    };
    add("--handout", options.handout,
        [&](std::FILE* f) { return writeHandout(f, drawn.variants, addresses, options.language); });
    add("--key", options.key, [&](std::FILE* f) { return writeKeyPdf(f, rows, options.seedText, options.language); });
    add("--key-csv", options.keyCsv, [&](std::FILE* f) { return writeText(f, keyCsv(rows, addresses)); });
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (sameTarget(*outputs[i].target, *outputs[j].target))
                return refuse(formatted(_("%s and %s both name the file %s (each output needs its own file)"),
                                        outputs[i].option, outputs[j].option, oneLine(*outputs[j].target).c_str()));
    // The handout alone needs no replays. hardware_concurrency may return 0 when the count is
    // unknown, which clamp raises to 1.
    if (!options.key.empty() || !options.keyCsv.empty())
        rows = answerKey(drawn.variants, std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS));
    return writeAll(outputs, standardErrorClosed);
}
