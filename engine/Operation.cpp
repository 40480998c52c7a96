/*
 * Finishes an operation once for all its copies, which share one state. A failure stores its error
 * and text before waking the waiters, so they find both.
 */
#include "engine/Operation.h"

#include <stdexcept>

namespace engine {

Operation::Operation()
    : m_state(std::make_shared<State>())
{
}

void Operation::Complete()
{
    if (m_state->done)
        return;
    m_state->done = true;
    // Emptied before resuming, so the loop walks a list that resumed code cannot reach.
    auto waiters = std::exchange(m_state->waiters, {});
    for (auto& waiter : waiters)
        Resume(waiter);
}

void Operation::Fail(std::exception_ptr error)
{
    if (m_state->done)
        return;
    m_state->error = error;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        m_state->errorMessage = e.what();
    } catch (...) {
        m_state->errorMessage = "unknown error";
    }
    Complete();
}

} // namespace engine
