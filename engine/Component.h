#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/RoutineRef.h"

#include <concepts>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {

class Node;
class CoroutineScope;

// Behaviour attached to a node. Override only the hooks you need; the engine
// calls them in this order:
//   Awake       once, when the node is first active in a loaded scene
//   OnEnable    each time the component becomes active and enabled
//   Start       once, at the start phase of the first frame after OnEnable
//   Update      every frame, once started, while active and enabled
//   LateUpdate  every frame, after the routine phase
//   OnDisable   each time it stops being active and enabled (also before
//               OnDestroy, and when its scene unloads)
//   OnDestroy   once, at destruction, if Awake ran
// The constructor runs before the component is attached: node() is usable
// from Awake on. A hook that throws is logged and the frame goes on.
class Component : public Object {
public:
    Component() = default;
    virtual ~Component();

    Node& node() const
    {
        if (!m_node)
            throw std::logic_error(
                "Component::node() used before the component was attached (in its constructor?)");
        return *m_node;
    }

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its node active in a loaded scene: the state in which
    // Update runs.
    bool isActiveAndEnabled() const { return m_onEnableCalled; }

    // Routines run while the node is active in a loaded scene: they are
    // stopped when the node becomes inactive in the hierarchy and when the
    // component is destroyed, but not when only `enabled` is cleared.
    // Starting one on an inactive node logs a warning and returns an empty
    // reference. The routine runs at once up to its first wait.
    RoutineRef StartRoutine(Routine routine);
    void StopRoutine(const RoutineRef& routine);
    void StopAllRoutines();
    std::size_t runningRoutineCount() const;

    // Removes this component at the end of the frame (OnDisable, OnDestroy).
    void Destroy();
    bool destroyPending() const { return m_destroyRequested; }

protected:
    virtual void Awake() { }
    virtual void OnEnable() { }
    virtual void Start() { }
    // A component type that overrides neither (labels, images) is left out
    // of the per-frame lists altogether; AddComponent<T> tells from T.
    virtual void Update() { }
    virtual void LateUpdate() { }
    virtual void OnDisable() { }
    virtual void OnDestroy() { }

private:
    friend class Node;
    friend class Lifecycle;
    friend struct OverriddenHooks;

    bool CanRunRoutines() const;
    void RunHook(void (Component::*hook)(), const char* hookName);
    // Final hooks of a component that goes away: OnDisable if due, its
    // routines stopped, OnDestroy if Awake ran.
    void TearDown();
    // Brings the hooks in line with the node's state: Awake, OnEnable or
    // OnDisable as due, nothing when nothing changed.
    void SyncLifecycle();
    void ForgetRoutine(const CoroutineScope* scope);

    Node* m_node { nullptr };
    bool m_enabled { true };
    bool m_awoken { false };
    bool m_onEnableCalled { false };
    bool m_started { false };
    bool m_pendingStart { false };
    bool m_destroyRequested { false };
    bool m_tornDown { false };
    bool m_hasUpdate { true };
    bool m_hasLateUpdate { true };
    std::ptrdiff_t m_updateIndex { -1 };
    std::ptrdiff_t m_lateUpdateIndex { -1 };
    std::vector<std::shared_ptr<CoroutineScope>> m_routines;
};

// Whether a component type declares its own Update or LateUpdate, found at
// compile time: naming `&T::Update` gives a pointer to Component's own
// member exactly when no class from Component down to T declares one. Any
// doubt (an override T keeps private) counts as an override, which only
// costs a call.
struct OverriddenHooks {
    template <class T> static constexpr bool Update()
    {
        return !requires
        {
            {
                &T::Update
                } -> std::same_as<void (Component::*)()>;
        };
    }
    template <class T> static constexpr bool LateUpdate()
    {
        return !requires
        {
            {
                &T::LateUpdate
                } -> std::same_as<void (Component::*)()>;
        };
    }
};

} // namespace engine
