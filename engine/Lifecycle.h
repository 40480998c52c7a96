#pragma once

#include "engine/Handle.h"

#include <vector>

namespace engine {

class Component;
class Node;

// The engine's bookkeeping of components across frames: which wait for
// Start, which get Update and LateUpdate, and what is to be destroyed at the
// end of the frame. The update list is flat, so a frame costs what its
// updating components cost, not what the tree holds.
class Lifecycle {
public:
    // A component became active and enabled / stopped being so.
    void Enabled(Component& component);
    void Disabled(Component& component);
    // The component is being deleted.
    void Forget(Component& component);

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();

    void QueueDestroy(Node& node);
    void QueueDestroy(Component& component);
    void RunDeferredDestruction();
    // Frame end: drops the update list's holes left by disabled components.
    void EndFrame();

    // Hooks of a node and its subtree when it leaves for good (destruction,
    // scene unload): OnDisable everywhere, then OnDestroy, then the node is
    // deleted by whoever owns it.
    static void TearDownHooks(Node& node);
    static void DestroyNow(Node& node);
    static void DestroyNow(Component& component);

    // Components that get Update every frame.
    std::size_t updatingCount() const { return m_update.size() - m_update.holes; }

private:
    // Components receiving one per-frame hook, in the order they joined.
    // Leaving only blanks the slot (the list may be walked at that moment);
    // the blanks are squeezed out at the end of the frame.
    struct HookList {
        std::vector<Component*> items;
        std::size_t holes { 0 };

        std::size_t size() const { return items.size(); }
        void Add(Component& component, std::ptrdiff_t Component::*index);
        void Remove(Component& component, std::ptrdiff_t Component::*index);
        void Compact(std::ptrdiff_t Component::*index);
    };

    void AddLive(Component& component);
    static void TearDownComponents(Node& node);
    static void RunHookList(HookList& list, void (Component::*hook)(), const char* hookName);

    std::vector<Component*> m_pendingStart;
    HookList m_update;
    HookList m_lateUpdate;
    std::vector<Handle<Node>> m_doomedNodes;
    std::vector<Handle<Component>> m_doomedComponents;
};

} // namespace engine
