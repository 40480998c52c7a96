#pragma once

#include "app/base/SceneSingleton.h"

#include "engine/MainThreadQueue.h"

#include <functional>
#include <memory>

namespace quorin {

// Runs actions handed over from any thread on the main thread, after the
// updates of the frame in which they arrive (the engine's after-updates
// queue, which already keeps them under a lock and in order).
//
// Instance() searches and changes the loaded scenes, so it belongs to the
// main thread like every scene lookup: another thread is handed a runner
// that the main thread obtained.
class MainThreadRunner : public SceneSingleton<MainThreadRunner> {
public:
    MainThreadRunner();

    // Any thread, on a runner already obtained. Throws ArgumentNullError for
    // an empty action. Once the engine's queue is gone (the app ended) the
    // action is dropped, with a warning.
    void executeAfterUpdates(std::function<void()> action);

private:
    std::weak_ptr<engine::MainThreadQueue> m_queue;
};

} // namespace quorin
