/*
 * Forwards each message to one replaceable sink guarded by a mutex.
 */
#include "engine/Log.h"

#include <mutex>

namespace engine {
namespace {

std::mutex sinkMutex;
LogSink& sinkSlot()
{
    static LogSink sink;
    return sink;
}

} // namespace

void SetLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex);
    sinkSlot() = std::move(sink);
}

void Log(LogLevel level, std::string_view message)
{
    // Copied under the lock but called outside it, so a sink may log or replace itself without
    // deadlocking.
    LogSink sink;
    {
        std::lock_guard lock(sinkMutex);
        sink = sinkSlot();
    }
    if (sink)
        sink(level, message);
}

} // namespace engine
