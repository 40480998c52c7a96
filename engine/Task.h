#pragma once

#include "engine/CoroutineScope.h"
#include "engine/OwnedCoroutine.h"

#include <coroutine>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

template <class T> class Task;

namespace detail {

// Storage for a task's outcome; void tasks keep an empty value.
template <class T> using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T> struct TaskPromiseBase : ScopedPromise {
    std::variant<std::monostate, TaskValue<T>, std::exception_ptr> outcome;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept
        {
            return ContinuationAfterEnd(self.promise());
        }
        void await_resume() noexcept { }
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { outcome.template emplace<2>(std::current_exception()); }

    std::exception_ptr error() const
    {
        auto* e = std::get_if<2>(&outcome);
        return e ? *e : nullptr;
    }

    TaskValue<T> TakeResult()
    {
        if (auto* e = std::get_if<2>(&outcome))
            std::rethrow_exception(*e);
        if (auto* value = std::get_if<1>(&outcome))
            return std::move(*value);
        throw std::logic_error("task result read before the task finished");
    }
};

template <class T> struct TaskPromise : TaskPromiseBase<T> {
    Task<T> get_return_object();
    template <class U>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) { this->outcome.template emplace<1>(std::forward<U>(value)); }
};

template <> struct TaskPromise<void> : TaskPromiseBase<void> {
    Task<void> get_return_object();
    void return_void() { outcome.emplace<1>(); }
};

} // namespace detail

// An asynchronous operation with a result: a coroutine that returns Task<T>
// (or Task<void>) and uses co_await / co_return.
//
//   Task<Profile> LoadProfile() {
//       auto reply = co_await requester.Send(request);   // another task
//       co_await Delay{100ms};
//       co_return Parse(reply);
//   }
//
// A task is lazy: it starts when awaited (co_await task) or when handed to
// Spawn, and is owned by whoever holds the Task object. Awaiting it gives
// its value or raises the exception it ended with. Tasks resume only on the
// main thread: every wait they use is resolved by the frame loop or the
// after-updates queue.
//
// As with routines, a lambda task must not capture anything: the closure
// dies when the call returns. Take parameters instead, and keep objects of
// the node tree as Handles, which raise DestroyedObject once they are gone.
template <class T> class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    bool valid() const { return static_cast<bool>(m_frame); }
    bool started() const { return m_frame && m_frame.get().promise().scope != nullptr; }
    bool done() const { return m_frame && m_frame.get().done(); }

    auto operator co_await() & { return Awaiter { m_frame.get() }; }
    auto operator co_await() && { return Awaiter { m_frame.get() }; }

    // Hands the frame to whoever runs it as a root (Spawn).
    Handle Release() { return m_frame.Release(); }

private:
    friend struct detail::TaskPromise<T>;

    struct Awaiter {
        Handle child;
        bool await_ready() const
        {
            if (!child)
                throw std::logic_error("awaiting an empty task (moved from or spawned)");
            if (child.promise().scope)
                throw std::logic_error("a task can be awaited only once");
            return false;
        }
        template <EnginePromise P> bool await_suspend(std::coroutine_handle<P> parent)
        {
            return StartAwaited(child, parent);
        }
        T await_resume()
        {
            if constexpr (std::is_void_v<T>)
                child.promise().TakeResult();
            else
                return child.promise().TakeResult();
        }
    };

    explicit Task(Handle handle)
        : m_frame(handle)
    {
    }

    OwnedCoroutine<promise_type> m_frame;
};

namespace detail {

template <class T> Task<T> TaskPromise<T>::get_return_object()
{
    return Task<T>(Task<T>::Handle::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object()
{
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

} // namespace detail

} // namespace engine
