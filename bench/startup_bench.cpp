// Start-up to the drawn title page, and camsim-replay as a whole process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "bench/repeated.h"
#include "host/headless/headless_host.h"

extern char** environ;

namespace {

struct TitleDrawn {};

// From nothing to the title page presented and waiting for its key, inside the process.
void startUpToTitle(benchmark::State& state) {
    for (auto _ : state) {
        auto d = std::make_unique<Display>();
        auto s = std::make_unique<SimState>();
        HostContext host;
        host.script.push_back(ScriptedKey{characterKey('x'), 0});
        host.beforeWaitingKey = [] { throw TitleDrawn{}; };
        d->host = &host;
        try {
            startProgram(*s, *d);
        } catch (const TitleDrawn&) {
        }
        benchmark::DoNotOptimize(d->pixels);
    }
}

struct ProcessRun {
    double seconds = 0;
    long peakKilobytes = 0;
    int status = -1;
};

// Runs camsim-replay with the arguments, output to /dev/null, and waits for it.
ProcessRun runReplay(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = CAMSIM_REPLAY;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    run.peakKilobytes = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void measureReplay(benchmark::State& state, const std::vector<std::string>& args, double frames) {
    ProcessRun last;
    for (auto _ : state) {
        last = runReplay(args);
        if (last.status < 0) {
            state.SkipWithError("camsim-replay did not start or did not end normally");
            return;
        }
        state.SetIterationTime(last.seconds);
    }
    state.counters["peak_MB"] = static_cast<double>(last.peakKilobytes) / 1024.0;
    if (frames > 0)
        state.counters["frames_per_s"] =
            benchmark::Counter(frames * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The whole process, from its start to the title page drawn (no key comes, so it ends there).
void replayToTitle(benchmark::State& state) { measureReplay(state, {"--frames", "0"}, 0); }

// 20 000 frames of the simulation with no outputs.
void replay(benchmark::State& state) { measureReplay(state, {"--keys", "x 1", "--frames", "20000"}, 20000); }

void repeatedFive(benchmark::internal::Benchmark* b) { repeated(b, 5); }

}  // namespace

BENCHMARK(startUpToTitle)->Apply(repeated)->Unit(benchmark::kMillisecond);
BENCHMARK(replayToTitle)->Apply(repeated)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(replay)->Apply(repeatedFive)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
