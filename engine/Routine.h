#pragma once

#include "engine/CoroutineScope.h"
#include "engine/OwnedCoroutine.h"

#include <coroutine>
#include <exception>

namespace engine {

class Component;

// A frame-stepped coroutine owned by the component that starts it:
//
//   Routine Blink() {
//       while (true) { label.SetEnabled(!label.enabled()); co_await WaitSeconds{0.5}; }
//   }
//   StartRoutine(Blink());
//
// Inside: co_await WaitSeconds, WaitRealtime, NextFrame, EndOfFrame,
// WaitUntil, Delay, an Operation, a Task, or another Routine (which then
// runs as part of this one and is stopped with it). A routine that throws
// is logged and ends; one nested in another passes its exception up.
//
// Member functions and free functions make the safest routines. A lambda
// coroutine must not capture: its captures live in the closure object,
// which is gone once the call returns, while the routine runs on. Pass
// what it needs as parameters (copied into the coroutine frame) instead:
//   StartRoutine([](Handle<Text> label) -> Routine { ... }(label));
class Routine {
public:
    struct promise_type : ScopedPromise {
        // The component that started the root, for log lines.
        Component* owner { nullptr };
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept
        {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept
                {
                    return ContinuationAfterEnd(self.promise());
                }
                void await_resume() noexcept { }
            };
            return FinalAwaiter {};
        }
        void return_void() { }
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    // Runs the routine as part of the awaiting one.
    auto operator co_await() && noexcept { return Awaiter { m_frame.get() }; }

    // Hands the frame to whoever runs it (Component::StartRoutine).
    Handle Release() { return m_frame.Release(); }

private:
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <EnginePromise P> bool await_suspend(std::coroutine_handle<P> parent)
        {
            if constexpr (std::is_same_v<P, promise_type>)
                child.promise().owner = parent.promise().owner;
            return StartAwaited(child, parent);
        }
        void await_resume() const
        {
            if (child && child.promise().error)
                std::rethrow_exception(child.promise().error);
        }
    };

    explicit Routine(Handle handle)
        : m_frame(handle)
    {
    }

    OwnedCoroutine<promise_type> m_frame;
};

} // namespace engine
