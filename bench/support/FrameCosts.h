#pragma once

// The main thread's cost per frame of an app driven headless, as a share of
// the 16.7 ms a frame has at 60 frames a second.

#include "app/TestApp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline constexpr double frameSeconds = 1.0 / 60;

// The calling thread's own CPU time: on a shared machine, wall time would
// count whatever else runs there.
inline double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The one-minute load average, printed beside each figure.
inline double LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    double oneMinute = -1;
    file >> oneMinute;
    return oneMinute;
}

// Each frame's cost without what the in-process service spends answering
// and the transport worker's jobs, which run on other threads (or another
// machine) in the real app; "all in" keeps them.
class FrameCosts {
public:
    explicit FrameCosts(apptest::TestApp& app)
        : m_app(app)
    {
    }

    void Step()
    {
        const double elsewhereBefore = Elsewhere();
        const double start = ThreadSeconds();
        m_app.RunFrames(1);
        const double spent = ThreadSeconds() - start;
        m_allIn += spent;
        m_frames.push_back(spent - (Elsewhere() - elsewhereBefore));
    }

    std::size_t frames() const { return m_frames.size(); }

    // `prefix`mean_pct, p95_pct, worst_pct, all_in_pct and frames.
    void Report(benchmark::State& state, const std::string& prefix = "") const
    {
        if (m_frames.empty())
            return;
        std::vector<double> sorted = m_frames;
        std::sort(sorted.begin(), sorted.end());
        double total = 0;
        for (double frame : sorted)
            total += frame;
        const double count = static_cast<double>(sorted.size());
        const auto p95 = static_cast<std::size_t>(std::ceil(0.95 * count)) - 1;
        const auto share = [](double seconds) { return 100.0 * seconds / frameSeconds; };
        state.counters[prefix + "mean_pct"] = share(total / count);
        state.counters[prefix + "p95_pct"] = share(sorted[p95]);
        state.counters[prefix + "worst_pct"] = share(sorted.back());
        state.counters[prefix + "all_in_pct"] = share(m_allIn / count);
        state.counters[prefix + "frames"] = count;
    }

private:
    double Elsewhere() const { return m_app.service().answeringSeconds() + m_app.service().workerSeconds(); }

    apptest::TestApp& m_app;
    double m_allIn { 0 };
    std::vector<double> m_frames;
};

} // namespace bench
