/*
 * Turns changes in a component's state into hook calls and keeps its running routines.
 * SyncLifecycle compares the state wanted with flags for the hooks already called, and both
 * SetEnabled and TearDown go through it. Each routine lives in a scope held by m_routines until it
 * ends, when the scope's callback removes it.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TypeName.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

// The scopes' callbacks hold this, so no routine may outlive the component.
Component::~Component()
{
    StopAllRoutines();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    SyncLifecycle();
}

bool Component::CanRunRoutines() const
{
    return m_node && m_node->inWorld() && m_node->activeInHierarchy() && !m_tornDown;
}

void Component::SyncLifecycle()
{
    if (!m_node)
        return;
    if (CanRunRoutines() && !m_awoken) {
        m_awoken = true;
        RunHook(&Component::Awake, "Awake");
    }
    // Awake (or any hook below) may have changed the state again; the flags
    // are set before each hook runs, so a nested sync sees the truth.
    const bool shouldRun = CanRunRoutines() && m_awoken && m_enabled;
    if (shouldRun && !m_onEnableCalled) {
        m_onEnableCalled = true;
        Engine::Current().lifecycle().Enabled(*this);
        RunHook(&Component::OnEnable, "OnEnable");
    } else if (!shouldRun && m_onEnableCalled) {
        m_onEnableCalled = false;
        // TryCurrent, because components can still be torn down when there is no engine any more.
        if (auto* engine = Engine::TryCurrent())
            engine->lifecycle().Disabled(*this);
        RunHook(&Component::OnDisable, "OnDisable");
    }
    if (!CanRunRoutines())
        StopAllRoutines();
}

void Component::TearDown()
{
    if (m_tornDown)
        return;
    // Set first: it makes CanRunRoutines false, so the sync below calls OnDisable if it is due and
    // cannot call Awake or OnEnable.
    m_tornDown = true;
    SyncLifecycle();
    StopAllRoutines();
    if (m_awoken)
        RunHook(&Component::OnDestroy, "OnDestroy");
    if (auto* engine = Engine::TryCurrent())
        engine->lifecycle().Forget(*this);
}

void Component::RunHook(void (Component::*hook)(), const char* hookName)
{
    try {
        (this->*hook)();
    } catch (const std::exception& e) {
        LogError(std::string(hookName) + " of " + TypeName(typeid(*this)) + " on '" + m_node->path()
            + "' failed: " + e.what());
    } catch (...) {
        LogError(std::string(hookName) + " of " + TypeName(typeid(*this)) + " on '" + m_node->path()
            + "' failed with an unknown exception");
    }
}

RoutineRef Component::StartRoutine(Routine routine)
{
    auto handle = routine.Release();
    if (!handle)
        throw std::logic_error("StartRoutine: the routine was already started or moved from");
    if (!CanRunRoutines()) {
        // Release gave up ownership, so the frame has to be destroyed by hand.
        handle.destroy();
        LogWarning("routine not started: " + TypeName(typeid(*this)) + " on '"
            + (m_node ? m_node->path() : std::string("?")) + "' is not active in a loaded scene");
        return {};
    }
    handle.promise().owner = this;
    auto scope = std::make_shared<CoroutineScope>(
        handle, [this](CoroutineScope& ended, bool) { ForgetRoutine(&ended); });
    handle.promise().scope = scope;
    // Listed before it runs, because the routine may end within Run and its callback must find the
    // entry to remove.
    m_routines.push_back(scope);
    scope->Run(handle);
    return RoutineRef(scope);
}

void Component::StopRoutine(const RoutineRef& routine)
{
    auto scope = routine.m_scope.lock();
    if (!scope)
        return;
    // A routine of another component is not in this list and is left alone.
    auto found = std::find(m_routines.begin(), m_routines.end(), scope);
    if (found == m_routines.end())
        return;
    m_routines.erase(found);
    scope->Stop();
}

void Component::StopAllRoutines()
{
    // The list is emptied first, since Stop can call ForgetRoutine, which would erase from the
    // vector during the loop.
    auto routines = std::exchange(m_routines, {});
    for (auto& scope : routines)
        scope->Stop();
}

std::size_t Component::runningRoutineCount() const
{
    return m_routines.size();
}

void Component::ForgetRoutine(const CoroutineScope* scope)
{
    std::erase_if(m_routines, [scope](const auto& held) { return held.get() == scope; });
}

void Component::Destroy()
{
    if (m_destroyRequested)
        return;
    m_destroyRequested = true;
    Engine::Current().lifecycle().QueueDestroy(*this);
}

} // namespace engine
