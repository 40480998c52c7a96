#include "engine/MainThreadQueue.h"

#include "engine/Log.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace engine {

void MainThreadQueue::Post(Action action)
{
    // Caught here, on the poster's stack, rather than as a failure at drain
    // time far from the code that made it.
    if (!action)
        throw std::invalid_argument("MainThreadQueue::Post: empty action");
    std::lock_guard lock(m_mutex);
    m_actions.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain()
{
    std::vector<Action> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_actions);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            LogError(std::string("main-thread action failed: ") + e.what());
        } catch (...) {
            LogError("main-thread action failed with an unknown exception");
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const
{
    std::lock_guard lock(m_mutex);
    return m_actions.size();
}

} // namespace engine
