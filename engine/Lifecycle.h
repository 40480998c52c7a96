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

    std::size_t updatingCount() const { return m_live.size() - m_liveHoles; }

private:
    void AddLive(Component& component);

    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_live;
    std::size_t m_liveHoles { 0 };
    std::vector<Handle<Node>> m_doomedNodes;
    std::vector<Handle<Component>> m_doomedComponents;
};

} // namespace engine
