#pragma once

#include "engine/BrokenPromise.h"
#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"
#include "engine/Task.h"
#include "engine/Wakeup.h"

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <variant>

namespace engine {

// The bridge from a callback (on any thread) to a task. The producer side,
// TaskCompletion, is copied into the callback; the consumer awaits task().
// The result is handed over through the engine's after-updates queue, so the
// awaiting task resumes on the main thread whatever thread completed it.
//
//   Task<Reply> Send(Request request) {
//       TaskCompletion<Reply> completion;
//       auto reply = completion.task();
//       transport.Send(request, [completion](Reply r) { completion.SetResult(std::move(r)); });
//       co_return co_await std::move(reply);
//   }
//
// Only the first result counts. If every copy is dropped without one, the
// awaiter gets BrokenPromise. If the engine is gone by then, the result is
// dropped.
template <class T> class TaskCompletion {
    using Value = detail::TaskValue<T>;

    struct State {
        std::mutex mutex;
        std::optional<std::variant<Value, std::exception_ptr>> outcome;
        bool delivered { false };
        std::shared_ptr<Wakeup> waiter;
        std::weak_ptr<MainThreadQueue> queue;
    };

    // Lives as long as some copy of the TaskCompletion does.
    struct Producer {
        std::shared_ptr<State> state;
        ~Producer() { Settle(state, std::make_exception_ptr(BrokenPromise {})); }
    };

public:
    // Delivers through the current engine's queue.
    TaskCompletion()
        : TaskCompletion(Engine::Current().mainThreadQueueRef())
    {
    }
    explicit TaskCompletion(std::weak_ptr<MainThreadQueue> queue)
        : m_producer(std::make_shared<Producer>())
    {
        m_producer->state = std::make_shared<State>();
        m_producer->state->queue = std::move(queue);
    }

    // Any thread. Returns false when a result was already given.
    template <class... V> bool SetResult(V&&... value) const
    {
        return Settle(m_producer->state, Value(std::forward<V>(value)...));
    }
    bool SetException(std::exception_ptr error) const { return Settle(m_producer->state, std::move(error)); }

    // The consumer's side; it keeps the result alive but does not count as a
    // producer. Await it once.
    Task<T> task() const { return AwaitOutcome(m_producer->state); }

private:
    template <class Outcome> static bool Settle(const std::shared_ptr<State>& state, Outcome&& outcome)
    {
        {
            std::lock_guard lock(state->mutex);
            if (state->outcome)
                return false;
            state->outcome.emplace(std::forward<Outcome>(outcome));
        }
        if (auto queue = state->queue.lock())
            queue->Post([state] { Deliver(state); });
        return true;
    }

    static void Deliver(const std::shared_ptr<State>& state)
    {
        std::shared_ptr<Wakeup> waiter;
        {
            std::lock_guard lock(state->mutex);
            state->delivered = true;
            waiter = std::move(state->waiter);
        }
        Resume(waiter);
    }

    struct OutcomeAwaiter : SuspendPoint {
        std::shared_ptr<State> state;
        explicit OutcomeAwaiter(std::shared_ptr<State> s)
            : state(std::move(s))
        {
        }
        bool await_ready() const
        {
            std::lock_guard lock(state->mutex);
            return state->delivered;
        }
        template <EnginePromise P> bool await_suspend(std::coroutine_handle<P> handle)
        {
            std::lock_guard lock(state->mutex);
            if (state->delivered)
                return false;
            state->waiter = Arm(handle);
            return true;
        }
        Value await_resume()
        {
            std::lock_guard lock(state->mutex);
            auto& outcome = *state->outcome;
            if (auto* error = std::get_if<std::exception_ptr>(&outcome))
                std::rethrow_exception(*error);
            return std::move(std::get<Value>(outcome));
        }
    };

    static Task<T> AwaitOutcome(std::shared_ptr<State> state)
    {
        if constexpr (std::is_void_v<T>) {
            co_await OutcomeAwaiter { std::move(state) };
        } else {
            co_return co_await OutcomeAwaiter { std::move(state) };
        }
    }

    std::shared_ptr<Producer> m_producer;
};

} // namespace engine
