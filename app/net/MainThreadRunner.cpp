#include "app/net/MainThreadRunner.h"

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Scenes.h"

#include <stdexcept>

namespace quorin {
namespace {

engine::Handle<MainThreadRunner> instance;

} // namespace

MainThreadRunner::MainThreadRunner()
    : m_queue(engine::Engine::Current().mainThreadQueueRef())
{
}

MainThreadRunner* MainThreadRunner::Instance()
{
    if (MainThreadRunner* alive = instance.getIfAlive())
        return alive;
    MainThreadRunner* found = engine::FindObjectOfType<MainThreadRunner>();
    if (!found) {
        engine::Scene& kept = engine::Engine::Current().scenes().keptScene();
        found = &kept.AdoptRoot(std::make_unique<engine::Node>("MainThreadRunner"))
                     .AddComponent<MainThreadRunner>();
    }
    instance = found;
    return found;
}

void MainThreadRunner::executeAfterUpdates(std::function<void()> action)
{
    if (!action)
        throw std::invalid_argument("executeAfterUpdates: action is null");
    if (auto queue = m_queue.lock())
        queue->Post(std::move(action));
}

} // namespace quorin
