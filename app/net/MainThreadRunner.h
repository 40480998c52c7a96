#pragma once

#include "engine/Component.h"
#include "engine/MainThreadQueue.h"

#include <functional>
#include <memory>

namespace quorin {

// Runs actions handed over from any thread on the main thread, after the
// updates of the frame in which they arrive (the engine's after-updates
// queue, which already keeps them under a lock and in order).
class MainThreadRunner : public engine::Component {
public:
    MainThreadRunner();

    // The runner of the loaded scenes, made on first use.
    static MainThreadRunner* Instance();

    // Any thread. Throws std::invalid_argument for an empty action.
    void executeAfterUpdates(std::function<void()> action);

private:
    std::weak_ptr<engine::MainThreadQueue> m_queue;
};

} // namespace quorin
