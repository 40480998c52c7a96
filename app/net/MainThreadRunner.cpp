/*
 * Forwards actions to the engine's main-thread queue through a weak reference taken at
 * construction, so a runner never keeps that queue alive.
 */
#include "app/net/MainThreadRunner.h"

#include "app/base/ArgumentNullError.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace quorin {

MainThreadRunner::MainThreadRunner()
    : m_queue(engine::Engine::Current().mainThreadQueueRef())
{
}

void MainThreadRunner::executeAfterUpdates(std::function<void()> action)
{
    if (!action)
        throw ArgumentNullError("action");
    // Locking holds the queue for the whole Post, even if its owner lets go meanwhile.
    if (auto queue = m_queue.lock())
        queue->Post(std::move(action));
    else
        engine::LogWarning(
            "main-thread runner: the engine's queue is gone, an action handed over is dropped");
}

} // namespace quorin
