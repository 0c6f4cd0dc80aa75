// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

// Each benchmark times its work and its baselines one after the other inside every
// iteration, so both see the same load on the machine. What counts is the ratio of the
// medians, which holds far better on a busy machine than any absolute time.
namespace bench {

using Clock = std::chrono::steady_clock;

template <class Work> double secondsOf(Work&& work)
{
    const auto start = Clock::now();
    work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// The times of one benchmark's work and of its baselines, one entry per iteration.
class Timings {
public:
    explicit Timings(std::vector<std::string> baselines)
        : m_names(std::move(baselines))
        , m_baselines(m_names.size())
    {
    }

    // Records the work's time and makes it the iteration's time.
    void work(benchmark::State& state, double seconds)
    {
        m_work.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    void baseline(size_t index, double seconds) { m_baselines[index].push_back(seconds); }

    // Counters: <baseline>_us, the baseline's median time, and x_<baseline>, the work's
    // median over the baseline's.
    void report(benchmark::State& state) const
    {
        const double work = median(m_work);
        for (size_t i = 0; i < m_names.size(); ++i) {
            const double base = median(m_baselines[i]);
            state.counters[m_names[i] + "_us"] = base * 1e6;
            state.counters["x_" + m_names[i]] = base > 0 ? work / base : 0;
        }
    }

private:
    std::vector<std::string> m_names;
    std::vector<double> m_work;
    std::vector<std::vector<double>> m_baselines;
};

} // namespace bench
