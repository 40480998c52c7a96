#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

// One started chain of coroutines: a root (a routine started by a component
// or a spawned task) and every routine or task it awaits, which share the
// root's scope. Every resumption goes through Run(), so the scope knows when
// its code is on the stack: stopping a routine from inside itself (a routine
// that deactivates its own node, say) only marks it, and the frames are
// destroyed once control is back in the engine.
class CoroutineScope : public std::enable_shared_from_this<CoroutineScope> {
public:
    // Called once when the scope ends, while the root frame still exists;
    // `finished` tells a root that ran to its end from one that was stopped.
    using EndedCallback = std::function<void(CoroutineScope& scope, bool finished)>;

    CoroutineScope(std::coroutine_handle<> root, EndedCallback onEnded);
    ~CoroutineScope();
    CoroutineScope(const CoroutineScope&) = delete;
    CoroutineScope& operator=(const CoroutineScope&) = delete;

    // Resumes `handle`, which must be the root or a coroutine awaited under it.
    void Run(std::coroutine_handle<> handle);
    void Stop();

    // The root reached its final suspension point.
    void MarkFinished() { m_finished = true; }

    bool ended() const { return m_ended; }
    bool stopped() const { return m_stopped; }

private:
    void End();

    std::coroutine_handle<> m_root;
    EndedCallback m_onEnded;
    int m_running { 0 };
    bool m_stopped { false };
    bool m_finished { false };
    bool m_ended { false };
};

// What every engine coroutine promise carries: the scope it runs in and the
// coroutine to resume when it ends (none for a root).
struct ScopedPromise {
    std::shared_ptr<CoroutineScope> scope;
    std::coroutine_handle<> continuation;
    // True while the awaiter is running this coroutine from inside its own
    // await_suspend. If it ends right there, the awaiter simply does not
    // suspend, instead of resuming the continuation one stack frame deeper:
    // a loop over results that are already there keeps a flat stack.
    bool runningInline { false };
};

// Starts `child` under `parent` and tells the awaiter whether to suspend.
template <class ChildPromise, class ParentPromise>
bool StartAwaited(std::coroutine_handle<ChildPromise> child, std::coroutine_handle<ParentPromise> parent)
{
    auto& promise = child.promise();
    promise.scope = parent.promise().scope;
    promise.continuation = parent;
    promise.runningInline = true;
    child.resume();
    promise.runningInline = false;
    return !child.done();
}

// Where a coroutine goes when it ends: back to its awaiter, or, for a root,
// nowhere (its scope notes it and destroys the frame).
inline std::coroutine_handle<> ContinuationAfterEnd(ScopedPromise& promise) noexcept
{
    if (promise.continuation)
        return promise.runningInline ? std::noop_coroutine() : promise.continuation;
    if (promise.scope)
        promise.scope->MarkFinished();
    return std::noop_coroutine();
}

template <class P>
concept EnginePromise = std::is_base_of_v<ScopedPromise, P>;

} // namespace engine
