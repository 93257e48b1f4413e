/*
 * Holds the table of outputs and the small functions that write them at the start of a run, after
 * each frame and at its end. They share state through ReplayRun: the trace builds its lines in
 * run.line, the GIF lives in run.gif, and --summary, --plot and --peaks read one record in
 * run.turns. A frame function relies on its row's begin having run, and the end functions for
 * pages need run.picture set. Below the table stand the two page writers, which depend only on
 * their arguments.
 */
#include "tools/replay/outputs.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <png.h>
#include <vector>

#include "messages/messages.h"
#include "display/present.h"
#include "report/error_summary.h"
#include "report/peaks.h"
#include "report/utf8.h"
#include "tools/replay/plot.h"
#include "tools/replay/replay_run.h"

namespace {

// The page that --png and --text write, of the picture the run ended on.
int chosenPage(const ReplayRun& run) {
    const ScreenState& screen = run.picture->screen;
    return run.options.page == PageChoice::shown ? screen.shownPage : screen.drawPage;
}

bool endPng(ReplayRun& run, std::FILE* file) {
    return writePagePng(file, *run.picture, chosenPage(run), run.options.pngAspect);
}

bool endText(ReplayRun& run, std::FILE* file) { return writePageText(file, *run.picture, chosenPage(run)); }

bool beginTrace(ReplayRun& run, std::FILE* file) {
    writeTraceHeader(run.line);
    return flushLine(run.line, file);
}

bool traceFrame(ReplayRun& run, std::FILE* file, long frame) {
    writeTraceRow(run.line, frame, run.s);
    return flushLine(run.line, file);
}

bool endHistory(ReplayRun& run, std::FILE* file) { return writeText(file, historyTable(run.s)); }

bool beginExact(ReplayRun&, std::FILE* file) { return writeExactHeader(file); }

bool exactFrame(ReplayRun& run, std::FILE* file, long frame) {
    return writeExactRow(file, frame, run.s.Fi, compareFrame(run.comparison, frame, run.s));
}

// The outputs of the last whole turn share one record, started and kept once.
bool beginRecord(ReplayRun& run, std::FILE*) {
    // The flag lets only the first of the outputs sharing the record start it; a later begin
    // leaves it alone. The length of a turn is twice the simulation's own piValue, doubled in long
    // double.
    if (!run.recording) startRecord(run.turns, 2 * static_cast<long double>(run.s.piValue), run.s.Fi);
    run.recording = true;
    return true;
}

bool recordTurn(ReplayRun& run, std::FILE*, long frame) {
    // With --summary, --plot and --peaks together this runs three times a frame: at frame 57 the
    // first call records and the other two return here. Without the test the frame would be in the
    // record three times. The start value of recordedFrame must not be a frame number of the run,
    // or that frame would be skipped.
    if (run.recordedFrame == frame) return true;
    recordFrame(run.turns, frame, run.s.Fi, compareFrame(run.comparison, frame, run.s));
    run.recordedFrame = frame;
    return true;
}

bool endSummary(ReplayRun& run, std::FILE* file) { return writeTurnErrors(file, lastTurnErrors(run.turns)); }

bool beginGif(ReplayRun& run, std::FILE* file) { return gifBegin(run.gif, file, run.options.gifAspect); }

bool gifFrame(ReplayRun& run, std::FILE*, long frame) {
    // gifEvery must not be 0. With 5, frames 5, 10 and 15 are added and those between are passed
    // over without an error.
    if (frame % run.options.gifEvery != 0) return true;
    // The time is a product, not a running sum, so rounding does not build up: from 0, 250 polls
    // of 0.01 s give 2.5 s.
    const long double seconds =
        run.host.startTime + static_cast<long double>(run.host.polls) * run.host.pollTime;
    return gifAddFrame(run.gif, run.d.pixels[run.d.screen.shownPage], seconds);
}

// A GIF without a frame is no picture: the run says so (ENODATA) rather than keep one.
bool endGif(ReplayRun& run, std::FILE*) {
    if (run.gif.hasPending) return gifFinish(run.gif);
    gifAbandon(run.gif);
    // Set after gifAbandon, which could otherwise change errno before the caller reads it. A run
    // of 60 frames with gifEvery at 100 ends here.
    errno = ENODATA;
    return false;
}

bool endPlot(ReplayRun& run, std::FILE* file) {
    return writeTurnFigure(file, run.options.figureFormat, run.turns, run.s);
}

bool endPeaks(ReplayRun& run, std::FILE* file) { return writePeaks(file, lastTurnPeaks(run.turns)); }

// The figure's format, by the name of the file it goes to.
bool takeFigureFile(std::string_view file, ReplayOptions& options) { return figureFormat(file, options.figureFormat); }

}  // namespace

// A null pointer means that the output has nothing to do at that moment. Each of the three rows
// that use the record names beginRecord and recordTurn itself, because it may be the only one
// asked for.
const OutputRow OUTPUTS[] = {
    {"--png", true, N_("the page as a PNG picture"), {nullptr, nullptr, endPng}, nullptr, nullptr},
    {"--text", true, N_("the text of the page, one line of 80 characters per text row"), {nullptr, nullptr, endText},
     nullptr, nullptr},
    {"--trace", true, N_("CSV of the state after every frame"), {beginTrace, traceFrame, nullptr}, nullptr, nullptr},
    {"--history", true, N_("CSV of the six history tables at the end"), {nullptr, nullptr, endHistory}, nullptr,
     nullptr},
    {"--exact", true, N_("CSV of every frame's position, velocity and acceleration beside the exact values"),
     {beginExact, exactFrame, nullptr}, nullptr, nullptr},
    {"--summary", false, N_("after the run, to standard output: the largest and the mean absolute error of each "
        "estimate (Xk … Yktt) against the exact motion over the last whole turn"),
     {beginRecord, recordTurn, endSummary}, nullptr, nullptr},
    {"--plot", true,
     N_("the figure of the last whole turn: velocities and accelerations, estimated and exact, as SVG, PDF or PNG "
        "by the file name's extension"),
     {beginRecord, recordTurn, endPlot}, takeFigureFile, N_("a file name ending in .svg, .pdf or .png")},
    {"--peaks", true,
     N_("CSV of the largest and smallest value of each quantity over the last whole turn, estimated and exact, "
        "with their degrees"),
     {beginRecord, recordTurn, endPeaks}, nullptr, nullptr},
    {"--gif", true, N_("the shown page as an animated GIF, frame delays from the virtual clock"),
     {beginGif, gifFrame, endGif}, nullptr, nullptr},
};

// Counted from the array, so a new row needs no change here; it must follow the array's
// definition, which gives the size. The extern declaration in the header makes this const visible
// to other sources.
const int OUTPUT_COUNT = static_cast<int>(std::size(OUTPUTS));

bool writePagePng(std::FILE* file, const Display& d, int page, PictureAspect aspect) {
    constexpr std::size_t RGBA_ROW_BYTES = static_cast<std::size_t>(SCREEN_WIDTH) * 4;
    std::vector<std::uint8_t> native(RGBA_ROW_BYTES * SCREEN_HEIGHT);
    pageToRgba(d.pixels[page], DEFAULT_PALETTE, native.data());
    // From here rows are only copied, never blended. At 480 rows, picture rows 0 and 1 both take
    // page row 0, row 2 takes 1, and row 479 takes 479 * 350 / 480 = 349, the last one.
    const int height = pictureHeight(aspect);
    std::vector<std::uint8_t> rgba(RGBA_ROW_BYTES * height);
    for (int row = 0; row < height; ++row)
        std::copy_n(native.begin() + static_cast<std::ptrdiff_t>(sourceRow(row, aspect) * RGBA_ROW_BYTES), RGBA_ROW_BYTES,
                    rgba.begin() + static_cast<std::ptrdiff_t>(row * RGBA_ROW_BYTES));
    // libpng's simplified interface wants the structure zeroed and its version set before any
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_WIDTH;
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The zeros ask for no conversion to 8 bits and for rows packed without gaps, as rgba holds
    // them.
    const bool written = png_image_write_to_stdio(&image, file, 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

bool writePageText(std::FILE* file, const Display& d, int page) {
    std::string text;
    for (const char32_t c : pageText(d, page)) {
        // Three bytes hold any code point up to U+FFFF, so the page's characters must stay within
        // that range. No terminator is stored; the append goes by the returned length.
        char bytes[3];
        text.append(bytes, encodeUtf8(c, bytes));
    }
    // A full count means that stdio took the bytes; an error on the device may show only when the
    // stream is flushed at closing.
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}
