#pragma once

#include "service/recognition/ThreadRecorder.h"

#include <array>
#include <chrono>
#include <cstddef>

namespace service::recognition {

// Where one query's matching spends its time, look by look: to find out what a slow query costs,
// never to decide an answer. Nothing is timed or counted unless a MatchCostRecorder lives on the
// calling thread, so the recogniser pays one thread-local read per stage when no one asks.
enum class Look { First, Close, Dense, SpeedScan, SpeedClose };
inline constexpr std::size_t kLookCount = 5;
const char* LookName(Look look);

struct LookCosts {
    int looks { 0 }; // how many of this kind (a speed look scans fifty trials)
    double queryMs { 0.0 }; // pairing the query's landmarks for the look
    double lookupMs { 0.0 }; // finding each hash's postings and what the budget reads of them
    double gatherMs { 0.0 }; // reading postings into offsets
    double countMs { 0.0 }; // sorting and counting the offsets
    double rankMs { 0.0 }; // scoring and ranking the alignments
    double decideMs { 0.0 }; // telling rivals apart and weighing the look against the others
    std::size_t landmarks { 0 }; // hashes looked up
    std::size_t postings { 0 }; // postings read
    std::size_t offsets { 0 }; // distinct offsets counted

    double Ms() const { return queryMs + lookupMs + gatherMs + countMs + rankMs + decideMs; }
    LookCosts& operator+=(const LookCosts& other);
};

struct MatchCosts {
    double fingerprintMs { 0.0 }; // the chunks' fingerprints, as they arrived
    std::array<LookCosts, kLookCount> looks {};

    LookCosts& operator[](Look look) { return looks[static_cast<std::size_t>(look)]; }
    const LookCosts& operator[](Look look) const { return looks[static_cast<std::size_t>(look)]; }
    double MatchMs() const;
    MatchCosts& operator+=(const MatchCosts& other);
};

// While one lives, the matches and fingerprints made on its thread add their costs to it.
class MatchCostRecorder : public ThreadRecorder<MatchCosts> {
public:
    const MatchCosts& costs() const { return recorded(); }
};

// The costs this thread records into, or none.
inline MatchCosts* RecordedCosts()
{
    return ThreadRecorder<MatchCosts>::Current();
}

// The look whose stages this thread is timing, or none: set by a CostedLook for its scope.
LookCosts* CostedLookNow();

class CostedLook {
public:
    explicit CostedLook(Look look);
    ~CostedLook();
    CostedLook(const CostedLook&) = delete;
    CostedLook& operator=(const CostedLook&) = delete;

    // From here on the stages go to `look`.
    void To(Look look);

    LookCosts* costs() const { return costs_; }

private:
    LookCosts* costs_ { nullptr };
    LookCosts* outer_ { nullptr };
};

// Laps of a stage clock that reads the time only when there is a look to charge.
class StageClock {
public:
    explicit StageClock(LookCosts* costs)
        : costs_(costs)
    {
        if (costs_)
            last_ = std::chrono::steady_clock::now();
    }

    // Adds the time since the last lap (or the start) to `stage` of the look.
    void Lap(double LookCosts::*stage)
    {
        if (!costs_)
            return;
        const auto now = std::chrono::steady_clock::now();
        costs_->*stage += std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
    }

    LookCosts* costs() const { return costs_; }

private:
    LookCosts* costs_ { nullptr };
    std::chrono::steady_clock::time_point last_ {};
};

} // namespace service::recognition
