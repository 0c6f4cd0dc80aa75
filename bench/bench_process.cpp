// SPDX-License-Identifier: GPL-3.0-or-later
// Whole processes: the game's start to its first paint, and its peak memory after one Expert
// game, each against a bare Qt program launched the same way.
#include "bench/BenchSupport.h"
#include "bench/HistoryGenerator.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Launch {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0; // the VmHWM the program printed as it ended, when it prints one
};

// The child's own figure: wait4's ru_maxrss would also count this process's memory, which a
// spawned child starts out sharing.
double printedPeakMiB(const std::string& output)
{
    const auto at = output.rfind("VmHWM:");
    return at == std::string::npos ? 0 : std::strtod(output.c_str() + at + 6, nullptr) / 1024.0;
}

// Starts the program offscreen with a fresh XDG_CONFIG_HOME and waits for its end. Its data
// folder (XDG_DATA_HOME, where the history lives) is dataHome, or a fresh one.
Launch launch(const char* program, const QString& dataHome = QString())
{
    QTemporaryDir config;
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.starts_with("QT_QPA_PLATFORM=") || text.starts_with("XDG_CONFIG_HOME=")
            || text.starts_with("XDG_DATA_HOME="))
            continue;
        env.push_back(text);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("XDG_CONFIG_HOME=" + config.path().toStdString());
    env.push_back(
        "XDG_DATA_HOME=" + (dataHome.isEmpty() ? config.filePath(QStringLiteral("data")) : dataHome).toStdString());
    std::vector<char*> envp;
    for (std::string& text : env)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = { path.data(), nullptr };

    // The child's output goes to a file read afterwards, so nothing here runs while it is timed.
    const std::string outputPath = config.filePath(QStringLiteral("output")).toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    Launch result;
    const auto start = bench::Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
        // A program that has not ended within a minute is stuck (a dialog waiting offscreen).
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && bench::Clock::now() - start < std::chrono::minutes(1))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (ended == pid) {
            result.seconds = std::chrono::duration<double>(bench::Clock::now() - start).count();
            result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        } else {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream output(outputPath);
    result.peakMiB = printedPeakMiB(std::string(std::istreambuf_iterator<char>(output), {}));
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
    if (startup) {
        timings.report(state);
        return;
    }
    if (bench::median(gamePeak) <= 0 || bench::median(barePeak) <= 0) {
        state.SkipWithError("a program did not print its peak memory");
        return;
    }
    state.counters["game_MiB"] = bench::median(gamePeak);
    state.counters["bare_MiB"] = bench::median(barePeak);
    state.counters["extra_MiB"] = bench::median(gamePeak) - bench::median(barePeak);
}

void BM_Startup(benchmark::State& state) { comparePrograms(state, BH_GAME_EXE, true); }
BENCHMARK(BM_Startup)->Name("Startup/first_paint")->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_PeakMemory(benchmark::State& state) { comparePrograms(state, BH_EXPERT_GAME_EXE, false); }
BENCHMARK(BM_PeakMemory)->Name("PeakMemory/expert_game")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The game's start to its first paint with a history of 100,000 games against one with a history
// of no games, launched in turn. (A data folder without a history would time the making of a new
// database, which a start with a history never does.)
void BM_StartupWithHistory(benchmark::State& state)
{
    const QString home = bench::HundredThousandGamesHome();
    const QString none = bench::NoGamesHome();
    if (home.isEmpty() || none.isEmpty() || !launch(BH_GAME_EXE, home).ok || !launch(BH_GAME_EXE, none).ok) {
        state.SkipWithError("the history could not be made, or the game did not end by itself");
        return;
    }
    bench::Timings timings({ "none" });
    for (auto _ : state) {
        const Launch with = launch(BH_GAME_EXE, home);
        const Launch without = launch(BH_GAME_EXE, none);
        if (!with.ok || !without.ok) {
            state.SkipWithError("the game did not end by itself");
            return;
        }
        timings.work(state, with.seconds);
        timings.baseline(0, without.seconds);
    }
    timings.report(state);
}
BENCHMARK(BM_StartupWithHistory)
    ->Name("Startup/with_history_100k")
    ->UseManualTime()
    ->Iterations(31)
    ->Unit(benchmark::kMillisecond);

} // namespace
