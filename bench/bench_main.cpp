// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the benchmarks and ends with the ratios that count, each beside its goal.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Goal {
    const char* benchmark;
    const char* counter;
    double limit;
    const char* what;
};

// The goals, all measured in the same run. A ratio is the work's median time over its
// baseline's; extra_MiB is the game's peak resident memory minus the bare program's.
constexpr Goal kGoals[] = {
    { "DrawAll/uncovered", "x_floor", 1.5, "DrawAll, all safe cells uncovered / bare QPainter floor" },
    { "PressRelease/flood", "x_fill", 40, "press and release on the largest board / one plain fill" },
    { "FloodFill/empty", "x_pass", 3, "FloodFill of the empty largest board / plain pass" },
    { "Startup/first_paint", "x_bare", 1.3, "start to first paint / bare Qt program with menus and text" },
    { "PeakMemory/expert_game", "extra_MiB", 15, "peak memory after an Expert game - bare Qt program (MiB)" },
    { "History/flag_click", "x_off", 1.02, "a flag click recorded for the history / not recorded" },
    { "History/store_game", "p99_ms", 5, "a finished game stored in the history, 99th percentile (ms)" },
    { "History/expert_record", "bytes", 2048, "a typical Expert game's record in the history (bytes)" },
    { "History/first_page_100k", "ms", 300, "History's first page, 100,000 games (ms)" },
    { "Startup/with_history_100k", "x_none", 1.05, "start to first paint, 100,000 games / no history" },
};

// Shows every run as the console reporter does and keeps the counters for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred)
                for (const auto& [name, counter] : run.counters)
                    m_values[run.run_name.function_name][name] = counter.value;
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSummary() const
    {
        std::printf("\nThe figures that count (same run):\n");
        for (const Goal& goal : kGoals) {
            const auto bench = m_values.find(goal.benchmark);
            if (bench == m_values.end() || !bench->second.contains(goal.counter)) continue;
            const double value = bench->second.at(goal.counter);
            std::printf("  %-62s %8.2f  (goal <= %g)  %s\n", goal.what, value, goal.limit,
                value <= goal.limit ? "met" : "NOT MET");
        }
        for (const char* state : { "DrawAll/covered", "DrawAll/lost" }) {
            const auto bench = m_values.find(state);
            if (bench == m_values.end() || !bench->second.contains("x_floor")) continue;
            std::printf("  %-62s %8.2f\n", (std::string(state) + " / bare QPainter floor").c_str(),
                bench->second.at("x_floor"));
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_values;
};

} // namespace

int main(int argc, char** argv)
{
    // Offscreen and on stores of its own, so a benchmark never touches the player's settings or history.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (config.path() + QStringLiteral("/data")).toLocal8Bit());
    QApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
