// Runs the benchmarks, then sums the figures up against the goals: frame ÷ floor, the
// presentation, start-up, and camsim-replay's speed and peak memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The figures of one benchmark, keyed by aggregate name and by counter name. Times are held in
// seconds whatever unit the benchmark reports in, so that they can be divided by one another and
// compared with the goals.
struct Figure {
    std::map<std::string, double> seconds;  // median, min, max, stddev of the repetitions
    std::map<std::string, double> counters; // of the median
};

// The console's report, and the aggregates kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the function name with its capture, such as "floorAll/bytes", without the suffixes
    // the library adds for repetitions.
    std::map<std::string, Figure> figures;

    void ReportRuns(const std::vector<Run>& runs) override {
        // The base class prints first, so the usual console table still appears.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Single repetitions and failed runs are passed over; a benchmark that yields no
            // aggregates is therefore absent from the summary.
            if (run.run_type != Run::RT_Aggregate || run.error_occurred) continue;
            Figure& f = figures[run.run_name.function_name];
            const double unitsPerSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Names beginning with "replay" time a camsim-replay process as a whole, so they are
            // taken by the wall clock; the CPU time measured here is that of the benchmark
            // process.
            const bool wall = run.run_name.function_name.rfind("replay", 0) == 0;
            const double time = wall ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            // The adjusted time is in the benchmark's own unit: 95.1 with a multiplier of 1e6 for
            // microseconds becomes 0.0000951 s. Aggregates that are percentages, such as the
            // coefficient of variation, are not times and are left out.
            if (run.aggregate_unit == benchmark::kTime) f.seconds[run.aggregate_name] = time / unitsPerSecond;
            // The other aggregates carry counters of the same names, which would overwrite the
            // medians.
            if (run.aggregate_name == "median")
                for (const auto& [name, counter] : run.counters) f.counters[name] = counter.value;
        }
    }
};

// Null when the benchmark did not run or left no median, for instance under a filter. A non-null
// result thus guarantees that median() finds its entry; it points into the reporter's map.
const Figure* find(const SummaryReporter& r, const std::string& name) {
    const auto at = r.figures.find(name);
    return at == r.figures.end() || at->second.seconds.count("median") == 0 ? nullptr : &at->second;
}

double median(const Figure& f) { return f.seconds.at("median"); }

// "95.1 µs (93.8 … 97.0)": the median and the range of the repetitions.
std::string timeText(const Figure& f, double scale, const char* unit) {
    char text[96];
    // A missing least or greatest value prints as 0.0 instead of throwing.
    const auto get = [&f](const char* k) { return f.seconds.count(k) ? f.seconds.at(k) : 0.0; };
    std::snprintf(text, sizeof text, "%.1f %s (%.1f … %.1f)", median(f) * scale, unit, get("min") * scale,
                  get("max") * scale);
    return text;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// Each block prints only when the figures it needs were measured, so a filtered run gives a
// shorter summary. find vouches for the median alone: the counters read with at(), such as
// text_cells and peak_MB, must be set by their benchmarks, or at() throws.
void summarise(const SummaryReporter& r) {
    std::printf("\nSummary (median of the repetitions, their least and greatest in brackets)\n");
    const Figure* floor = find(r, "floorAll/bytes");
    const Figure* packedFloor = find(r, "floorAll/packed");
    const Figure* frameTextFloor = find(r, "floorAll/frameText");
    const Figure* page = find(r, "floorPart/page");
    const Figure* turn = find(r, "floorPart/turn");
    const Figure* points = find(r, "floorPart/points");
    const Figure* text = find(r, "floorPart/text");
    if (floor && page && turn && points && text) {
        std::printf("  floor               %s; the parts alone: page %.1f, turn %.1f, points %.1f, text %.1f µs "
                    "(%.0f cells)\n",
                    timeText(*floor, 1e6, "µs").c_str(), median(*page) * 1e6, median(*turn) * 1e6,
                    median(*points) * 1e6, median(*text) * 1e6, floor->counters.at("text_cells"));
    }
    if (packedFloor)
        std::printf("  floor with the page as the display holds it (112,000 bytes)   %s\n",
                    timeText(*packedFloor, 1e6, "µs").c_str());
    if (frameTextFloor)
        std::printf("  floor with only the text a frame's page holds (%.0f cells)   %s\n",
                    frameTextFloor->counters.at("text_cells"), timeText(*frameTextFloor, 1e6, "µs").c_str());
    for (const char* profile : {"ellipse", "trochoid"}) {
        const Figure* frame = find(r, std::string("frame/") + profile);
        if (!frame) continue;
        std::printf("  frame, %-8s     %s, %.0f frames/s, %.0f pixel writes\n", profile,
                    timeText(*frame, 1e6, "µs").c_str(), 1.0 / median(*frame), frame->counters.at("pixel_writes"));
        // Without floorAll/bytes the ratios to the other two floors are skipped as well.
        if (!floor) continue;
        // Both medians are in seconds, so the ratio has no unit: a frame of 150 µs over a floor of
        // 80 µs gives 1.88, which meets the goal.
        const double ratio = median(*frame) / median(*floor);
        std::printf("  frame ÷ floor, %-8s %.2f   goal ≤ 2: %s\n", profile, ratio, verdict(ratio <= 2));
        if (packedFloor)
            std::printf("  frame ÷ floor with the page as the display holds it, %-8s %.2f\n", profile,
                        median(*frame) / median(*packedFloor));
        if (frameTextFloor)
            std::printf("  frame ÷ floor with only the text a frame's page holds, %-8s %.2f\n", profile,
                        median(*frame) / median(*frameTextFloor));
    }
    // The goals here and below are written in seconds, like the medians; the scale given to
    // timeText changes only what is printed.
    if (const Figure* present = find(r, "present"))
        std::printf("  present             %s   goal ≤ 100 µs: %s\n", timeText(*present, 1e6, "µs").c_str(),
                    verdict(median(*present) <= 100e-6));
    if (const Figure* title = find(r, "startUpToTitle"))
        std::printf("  start-up to title   %s in the process   goal ≤ 50 ms: %s\n",
                    timeText(*title, 1e6, "µs").c_str(), verdict(median(*title) <= 50e-3));
    if (const Figure* title = find(r, "replayToTitle"))
        std::printf("  start-up to title   %s as a whole camsim-replay process   goal ≤ 50 ms: %s\n",
                    timeText(*title, 1e3, "ms").c_str(), verdict(median(*title) <= 50e-3));
    if (const Figure* replay = find(r, "replay")) {
        const double peak = replay->counters.at("peak_MB");
        // 20000 has to match the number of frames the replay benchmark runs. A median of 0.4 s
        // gives 50000 frames/s; the goal of 40000 corresponds to 0.5 s.
        const double rate = 20000.0 / median(*replay);
        std::printf("  replay              %.0f frames/s, 20000 frames in %s   goal ≥ 40000 frames/s: %s\n", rate,
                    timeText(*replay, 1e3, "ms").c_str(), verdict(rate >= 40000));
        std::printf("  replay peak memory  %.1f MB   goal ≤ 16 MB: %s\n", peak, verdict(peak <= 16.0));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the library's own flags from argv, so whatever remains is reported as
    // unknown and ends the run before any measurement.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The summary needs the finished figures, so it follows the run. A missed goal is only
    // printed; the exit status stays 0.
    summarise(reporter);
    benchmark::Shutdown();
    return 0;
}
