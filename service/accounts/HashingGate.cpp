/*
 * Counts running and waiting callers under one mutex: a Turn takes a slot when constructed, after
 * waiting if need be, and gives it back when destroyed, which wakes one waiter.
 */
#include "service/accounts/HashingGate.h"

#include <algorithm>

namespace service {

HashingGate::HashingGate(std::size_t running, std::size_t queued)
    : _maxRunning(std::max<std::size_t>(1, running))
    , _maxQueued(queued)
{
}

HashingGate::Turn::Turn(HashingGate& gate)
    : _gate(gate)
{
    std::unique_lock lock(_gate._mutex);
    if (_gate._running >= _gate._maxRunning) {
        if (_gate._queued >= _gate._maxQueued)
            throw Busy();
        ++_gate._queued;
        // Waiting releases the mutex, so running turns can end; the predicate is rechecked after
        // spurious wakeups.
        _gate._free.wait(lock, [this] { return _gate._running < _gate._maxRunning; });
        --_gate._queued;
    }
    ++_gate._running;
}

HashingGate::Turn::~Turn()
{
    {
        std::lock_guard lock(_gate._mutex);
        --_gate._running;
    }
    _gate._free.notify_one();
}

std::size_t HashingGate::Waiting() const
{
    std::lock_guard lock(_mutex);
    return _queued;
}

} // namespace service
