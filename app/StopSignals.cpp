/*
 * Turns SIGINT and SIGTERM into a flag that the frame loop polls. The flag is one per process, not
 * per object, because a signal handler has no object to reach; making a second StopSignals
 * therefore clears what the first had seen.
 */
#include "app/StopSignals.h"

#include <atomic>

namespace quorin {
namespace {

std::atomic<bool> stopRequested { false };
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

extern "C" void requestStop(int)
{
    stopRequested.store(true);
}

} // namespace

StopSignals::StopSignals()
{
    // Cleared before the handlers go in; done afterwards, it could wipe out a signal that had just
    // arrived.
    stopRequested.store(false);
    struct sigaction action { };
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_previousInterrupt);
    sigaction(SIGTERM, &action, &m_previousTerminate);
}

StopSignals::~StopSignals()
{
    sigaction(SIGINT, &m_previousInterrupt, nullptr);
    sigaction(SIGTERM, &m_previousTerminate, nullptr);
}

bool StopSignals::requested() const
{
    return stopRequested.load();
}

void StopSignals::Reset()
{
    stopRequested.store(false);
}

} // namespace quorin
