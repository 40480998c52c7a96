#pragma once

#include "engine/Engine.h"
#include "engine/Task.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace engine {

namespace detail {
std::shared_ptr<CoroutineScope> StartSpawned(
    std::coroutine_handle<> root, std::function<std::exception_ptr()> readError);
}

// Starts a task that nobody awaits. It runs at once up to its first wait and
// then on the main thread like any task; the engine keeps it until it ends.
// If it fails, the failure is logged (a DestroyedObject as a warning: the
// object the task worked for went away) and the app goes on. Tasks still
// pending when the engine shuts down are dropped.
template <class T> void Spawn(Task<T> task)
{
    if (!task.valid() || task.started())
        throw std::logic_error("Spawn needs a task that has not been started");
    Engine::Current(); // throws while no engine runs, before the task is let go
    auto handle = task.Release();
    auto scope = detail::StartSpawned(handle, [handle] { return handle.promise().error(); });
    handle.promise().scope = scope;
    scope->Run(handle);
}

} // namespace engine
