/*
 * Carries components from enabling through Start into the per-frame hook lists, and carries out
 * destruction. A newly enabled component waits in m_pendingStart until RunStarts calls its Start,
 * then joins the lists for the hooks it has; one that has already started rejoins them at once.
 * Leaving a list or the pending queue blanks the slot, so indexes held by a running loop stay
 * valid. Destruction requests are kept as handles, so objects that died in the meantime are
 * skipped.
 */
#include "engine/Lifecycle.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

#include <algorithm>
#include <utility>

namespace engine {

void Lifecycle::Enabled(Component& component)
{
    if (component.m_started) {
        AddLive(component);
        return;
    }
    if (!component.m_pendingStart) {
        component.m_pendingStart = true;
        m_pendingStart.push_back(&component);
    }
}

// A component disabled before its Start keeps its pending entry: RunStarts discards it unless the
// component is enabled again by then, and the m_pendingStart flag prevents a second entry.
void Lifecycle::Disabled(Component& component)
{
    m_update.Remove(component, &Component::m_updateIndex);
    m_lateUpdate.Remove(component, &Component::m_lateUpdateIndex);
}

void Lifecycle::Forget(Component& component)
{
    Disabled(component);
    if (component.m_pendingStart) {
        std::replace(
            m_pendingStart.begin(), m_pendingStart.end(), &component, static_cast<Component*>(nullptr));
        component.m_pendingStart = false;
    }
}

void Lifecycle::AddLive(Component& component)
{
    if (component.m_hasUpdate)
        m_update.Add(component, &Component::m_updateIndex);
    if (component.m_hasLateUpdate)
        m_lateUpdate.Add(component, &Component::m_lateUpdateIndex);
}

void Lifecycle::HookList::Add(Component& component, std::ptrdiff_t Component::*index)
{
    // An index of -1 means not listed, so adding twice is harmless. A component that leaves and
    // rejoins gets a new slot at the end.
    if (component.*index >= 0)
        return;
    component.*index = static_cast<std::ptrdiff_t>(items.size());
    items.push_back(&component);
}

void Lifecycle::HookList::Remove(Component& component, std::ptrdiff_t Component::*index)
{
    if (component.*index < 0)
        return;
    items[static_cast<std::size_t>(component.*index)] = nullptr;
    component.*index = -1;
    ++holes;
}

void Lifecycle::HookList::Compact(std::ptrdiff_t Component::*index)
{
    if (holes == 0)
        return;
    std::erase(items, nullptr);
    // Squeezing moves later items down, so their stored indexes must follow: in [A, null, C], C
    // goes from 2 to 1. A stale index would make Remove blank another component's slot.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->*index = static_cast<std::ptrdiff_t>(i);
    holes = 0;
}

void Lifecycle::RunStarts()
{
    // Indexed: a Start may enable components that start in this same phase.
    for (std::size_t i = 0; i < m_pendingStart.size(); ++i) {
        Component* component = m_pendingStart[i];
        if (!component)
            continue;
        component->m_pendingStart = false;
        if (!component->m_onEnableCalled || component->m_started)
            continue;
        // Set before the hook, so a component that disables and re-enables itself inside Start
        // goes straight to AddLive instead of queueing for a second Start.
        component->m_started = true;
        component->RunHook(&Component::Start, "Start");
        // Start may have disabled the component, which must then stay out of the lists.
        if (component->m_onEnableCalled)
            AddLive(*component);
    }
    m_pendingStart.clear();
}

void Lifecycle::RunHookList(HookList& list, void (Component::*hook)(), const char* hookName)
{
    // Components that join the list during the loop start from the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* component = list.items[i])
            component->RunHook(hook, hookName);
}

void Lifecycle::RunUpdates()
{
    RunHookList(m_update, &Component::Update, "Update");
}

void Lifecycle::RunLateUpdates()
{
    RunHookList(m_lateUpdate, &Component::LateUpdate, "LateUpdate");
}

void Lifecycle::EndFrame()
{
    m_update.Compact(&Component::m_updateIndex);
    m_lateUpdate.Compact(&Component::m_lateUpdateIndex);
}

void Lifecycle::QueueDestroy(Node& node)
{
    m_doomedNodes.emplace_back(node);
}

void Lifecycle::QueueDestroy(Component& component)
{
    m_doomedComponents.emplace_back(component);
}

void Lifecycle::RunDeferredDestruction()
{
    // OnDestroy hooks may destroy more; those go in this same phase.
    while (!m_doomedNodes.empty() || !m_doomedComponents.empty()) {
        // The loop walks a detached batch, because QueueDestroy calls from hooks append to the
        // member vector; the outer loop picks those up.
        for (auto& handle : std::exchange(m_doomedNodes, {}))
            if (Node* node = handle.getIfAlive())
                DestroyNow(*node);
        for (auto& handle : std::exchange(m_doomedComponents, {}))
            if (Component* component = handle.getIfAlive())
                DestroyNow(*component);
    }
}

void Lifecycle::TearDownHooks(Node& node)
{
    node.SetWorld(node.m_scene, true);
    node.Refresh(true);
    TearDownComponents(node);
}

// Works from the top down: a node's own components are torn down before those of its children.
void Lifecycle::TearDownComponents(Node& node)
{
    for (Component* component : node.components())
        component->TearDown();
    for (Node* child : node.children())
        TearDownComponents(*child);
}

void Lifecycle::DestroyNow(Node& node)
{
    TearDownHooks(node);
    // Hooks may have moved the node; take it from wherever it is now.
    std::unique_ptr<Node> owned;
    // The detached node is deleted when owned goes out of scope, after its hooks have run.
    if (node.m_parent)
        owned = node.m_parent->DetachChild(node);
    else if (node.m_scene)
        owned = node.m_scene->DetachRoot(node);
    else
        LogWarning("node '" + node.name() + "' belongs to no scene; its owner has to delete it");
}

void Lifecycle::DestroyNow(Component& component)
{
    component.m_destroyRequested = true;
    component.TearDown();
    // Holding the result deletes the component on return.
    std::unique_ptr<Component> owned = component.node().TakeComponent(component);
}

} // namespace engine
