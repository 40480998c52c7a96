/*
 * Holds, per thread, a pointer to the look being charged, and sums costs over looks and queries. A
 * CostedLook points it at its own look and puts the outer one back when destroyed; while it is
 * null, stage clocks record nothing.
 */
#include "service/recognition/MatchCosts.h"

namespace service::recognition {
namespace {

thread_local LookCosts* tLook = nullptr;

} // namespace

const char* LookName(Look look)
{
    switch (look) {
    case Look::First:
        return "first";
    case Look::Close:
        return "close";
    case Look::Dense:
        return "dense";
    case Look::SpeedScan:
        return "speed scan";
    case Look::SpeedClose:
        return "speed close";
    }
    return "?";
}

LookCosts& LookCosts::operator+=(const LookCosts& other)
{
    looks += other.looks;
    queryMs += other.queryMs;
    lookupMs += other.lookupMs;
    gatherMs += other.gatherMs;
    countMs += other.countMs;
    rankMs += other.rankMs;
    decideMs += other.decideMs;
    landmarks += other.landmarks;
    postings += other.postings;
    offsets += other.offsets;
    return *this;
}

// Sums the looks' stages only; the fingerprints' time is left out.
double MatchCosts::MatchMs() const
{
    double ms = 0.0;
    for (const LookCosts& look : looks)
        ms += look.Ms();
    return ms;
}

MatchCosts& MatchCosts::operator+=(const MatchCosts& other)
{
    fingerprintMs += other.fingerprintMs;
    for (std::size_t i = 0; i < kLookCount; ++i)
        looks[i] += other.looks[i];
    return *this;
}

LookCosts* CostedLookNow()
{
    return tLook;
}

CostedLook::CostedLook(Look look)
    : outer_(tLook)
{
    // The initialiser has to save the outer look first, as To overwrites tLook.
    To(look);
}

void CostedLook::To(Look look)
{
    MatchCosts* recorded = RecordedCosts();
    costs_ = recorded ? &(*recorded)[look] : nullptr;
    // Every switch counts as one look, even back to a kind already charged.
    if (costs_)
        ++costs_->looks;
    tLook = costs_;
}

CostedLook::~CostedLook()
{
    // Nested scopes must end in reverse order, on the thread that opened them, or a stale look is
    // restored.
    tLook = outer_;
}

} // namespace service::recognition
