/*
 * Runs a root coroutine under a scope that the engine adopts; when the scope ends, its callback
 * logs any error and has the engine forget it.
 */
#include "engine/Spawn.h"

#include "engine/DestroyedObject.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace detail {

namespace {

void LogFailure(const std::exception_ptr& error)
{
    try {
        // Rethrowing recovers the exception's type, which picks the log level.
        std::rethrow_exception(error);
    } catch (const DestroyedObject& e) {
        LogWarning(std::string("task ended: ") + e.what());
    } catch (const std::exception& e) {
        LogError(std::string("task failed: ") + e.what());
    } catch (...) {
        LogError("task failed with an unknown exception");
    }
}

} // namespace

std::shared_ptr<CoroutineScope> StartSpawned(
    std::coroutine_handle<> root, std::function<std::exception_ptr()> readError)
{
    Engine& engine = Engine::Current();
    auto scope = std::make_shared<CoroutineScope>(
        root, [readError = std::move(readError)](CoroutineScope& ended, bool finished) {
            // readError is called only for a root that ran to its end.
            if (finished)
                if (auto error = readError())
                    LogFailure(error);
            // The scope can end while no engine is current, where Current() would throw.
            if (auto* current = Engine::TryCurrent())
                current->ForgetSpawned(&ended);
        });
    engine.AdoptSpawned(scope);
    return scope;
}

} // namespace detail
} // namespace engine
