#pragma once

#include "engine/Wakeup.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The progress of a scene load or unload. Poll done(), or co_await it from a
// routine or a task; awaiting a failed operation raises its error.
class Operation {
public:
    Operation();

    bool done() const { return m_state->done; }
    bool failed() const { return m_state->error != nullptr; }
    // What went wrong, empty while pending or after success.
    const std::string& errorMessage() const { return m_state->errorMessage; }

    // Marks the operation finished and resumes everyone awaiting it.
    void Complete();
    void Fail(std::exception_ptr error);

    auto operator co_await() const { return Awaiter { m_state }; }

private:
    struct State {
        bool done { false };
        std::exception_ptr error;
        std::string errorMessage;
        std::vector<std::shared_ptr<Wakeup>> waiters;
    };

    struct Awaiter : SuspendPoint {
        std::shared_ptr<State> state;
        explicit Awaiter(std::shared_ptr<State> s)
            : state(std::move(s))
        {
        }
        bool await_ready() const noexcept { return state->done; }
        template <EnginePromise P> void await_suspend(std::coroutine_handle<P> handle)
        {
            state->waiters.push_back(Arm(handle));
        }
        void await_resume() const
        {
            if (state->error)
                std::rethrow_exception(state->error);
        }
    };

    std::shared_ptr<State> m_state;
};

} // namespace engine
