#pragma once

#include "app/base/SceneSingleton.h"

#include "engine/MainThreadQueue.h"

#include <functional>
#include <memory>

namespace quorin {

// Runs actions handed over from any thread on the main thread, after the
// updates of the frame in which they arrive (the engine's after-updates
// queue, which already keeps them under a lock and in order).
class MainThreadRunner : public SceneSingleton<MainThreadRunner> {
public:
    MainThreadRunner();

    // Any thread. Throws ArgumentNullError for an empty action.
    void executeAfterUpdates(std::function<void()> action);

private:
    std::weak_ptr<engine::MainThreadQueue> m_queue;
};

} // namespace quorin
