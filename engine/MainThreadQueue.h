#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from any thread (HTTP completions, the
// microphone, the embedded service). The frame loop drains it after the
// frame's updates; actions posted while draining run on the next frame.
class MainThreadQueue {
public:
    using Action = std::function<void()>;

    void Post(Action action);

    // Runs every action queued before the call, in the order they were posted.
    // Returns how many ran.
    std::size_t Drain();

    std::size_t Pending() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Action> m_actions;
};

} // namespace engine
