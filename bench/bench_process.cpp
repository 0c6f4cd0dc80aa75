// Whole processes: the game's start to its first paint, and its peak memory after one Expert
// game, each against a bare Qt program launched the same way.
#include "BenchSupport.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Launch {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0; // the child's highest resident set (VmHWM), from wait4
};

// Starts the program offscreen with a fresh XDG_CONFIG_HOME and waits for its end.
Launch launch(const char* program)
{
    QTemporaryDir config;
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.starts_with("QT_QPA_PLATFORM=") || text.starts_with("XDG_CONFIG_HOME=")
            || text.starts_with("BRACKENHOLT_QUIT_AFTER_FIRST_PAINT="))
            continue;
        env.push_back(text);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("XDG_CONFIG_HOME=" + config.path().toStdString());
    env.push_back("BRACKENHOLT_QUIT_AFTER_FIRST_PAINT=1");
    std::vector<char*> envp;
    for (std::string& text : env) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = { path.data(), nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    Launch result;
    const auto start = bench::Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
        int status = 0;
        rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
            result.seconds = std::chrono::duration<double>(bench::Clock::now() - start).count();
            result.peakMiB = double(usage.ru_maxrss) / 1024.0;
            result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// Launches the game's program and the bare one in turn, every iteration.
void comparePrograms(benchmark::State& state, const char* game, bool startup)
{
    // One launch of each first, so both start with the libraries in the page cache.
    if (!launch(game).ok || !launch(BH_BARE_QT_EXE).ok) {
        state.SkipWithError("a program did not end by itself");
        return;
    }
    bench::Timings timings({ "bare" });
    std::vector<double> gamePeak, barePeak;
    for (auto _ : state) {
        const Launch g = launch(game);
        const Launch b = launch(BH_BARE_QT_EXE);
        if (!g.ok || !b.ok) {
            state.SkipWithError("a program did not end by itself");
            return;
        }
        timings.work(state, g.seconds);
        timings.baseline(0, b.seconds);
        gamePeak.push_back(g.peakMiB);
        barePeak.push_back(b.peakMiB);
    }
    if (startup) timings.report(state);
    state.counters["game_MiB"] = bench::median(gamePeak);
    state.counters["bare_MiB"] = bench::median(barePeak);
    state.counters["extra_MiB"] = bench::median(gamePeak) - bench::median(barePeak);
}

void BM_Startup(benchmark::State& state) { comparePrograms(state, BH_GAME_EXE, true); }
BENCHMARK(BM_Startup)->Name("Startup/first_paint")->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_PeakMemory(benchmark::State& state) { comparePrograms(state, BH_EXPERT_GAME_EXE, false); }
BENCHMARK(BM_PeakMemory)->Name("PeakMemory/expert_game")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
