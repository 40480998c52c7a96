#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// An element of a scene: a name, an active flag, a rectangle, children and
// components. A scene owns its root nodes, a node owns its children and its
// components; everything else refers to them through handles.
//
// A node built outside a loaded scene (a template being filled, a scene
// being built) runs no hooks; they start when it joins one.
class Node : public Object {
public:
    explicit Node(std::string name = {});
    ~Node();

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Names from the scene root down: "Search/home/listenButton".
    std::string path() const;

    Node* parent() const { return m_parent; }
    Scene* scene() const { return m_scene; }

    std::size_t childCount() const { return m_children.size(); }
    Node& child(std::size_t index) const { return *m_children.at(index); }
    // A copy of the child list, safe to walk while the tree changes.
    std::vector<Node*> children() const;

    Node& AddChild(std::string name);
    // Takes a node built elsewhere (a filled template) as the last child.
    Node& AdoptChild(std::unique_ptr<Node> child);
    // Moves this node under `newParent` as its last child; it keeps its
    // components, handles to it stay valid.
    void SetParent(Node& newParent);
    std::size_t siblingIndex() const;
    // Clamped to the valid range, as layout code expects.
    void SetSiblingIndex(std::ptrdiff_t index);
    void SetAsLastSibling();

    // Looks a descendant up by its names, relative to this node:
    // Find("content/row/label"). Inactive nodes are found too.
    Node* Find(std::string_view path) const;

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Calls OnEnable or OnDisable on the components whose state changes.
    void SetActive(bool active);

    RectTransform& rect() { return m_rect; }
    const RectTransform& rect() const { return m_rect; }

    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        AttachComponent(std::move(component), OverriddenHooks::Update<T>(), OverriddenHooks::LateUpdate<T>());
        return added;
    }

    template <class T> T* GetComponent() const
    {
        for (const auto& component : m_components)
            if (auto* match = dynamic_cast<T*>(component.get()))
                return match;
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& component : m_components)
            if (auto* match = dynamic_cast<T*>(component.get()))
                found.push_back(match);
        return found;
    }

    // This node first, then its descendants depth first; inactive nodes only
    // when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy)
            return nullptr;
        if (auto* match = GetComponent<T>())
            return match;
        for (const auto& child : m_children)
            if (auto* match = child->GetComponentInChildren<T>(includeInactive))
                return match;
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        CollectComponents<T>(found, includeInactive);
        return found;
    }

    std::size_t componentCount() const { return m_components.size(); }
    std::vector<Component*> components() const;

    // Destroys this node and its subtree at the end of the frame.
    void Destroy();
    bool destroyPending() const { return m_destroyRequested; }

    // The state hooks follow: in a loaded scene and not being torn down.
    bool inWorld() const { return m_scene != nullptr && !m_leavingWorld; }

private:
    friend class Component;
    friend class Lifecycle;
    friend class Scene;
    friend class SceneManager;

    template <class T> void CollectComponents(std::vector<T*>& found, bool includeInactive) const
    {
        if (!includeInactive && !m_activeInHierarchy)
            return;
        for (const auto& component : m_components)
            if (auto* match = dynamic_cast<T*>(component.get()))
                found.push_back(match);
        for (const auto& child : m_children)
            child->CollectComponents<T>(found, includeInactive);
    }

    void AttachComponent(std::unique_ptr<Component> component, bool hasUpdate, bool hasLateUpdate);
    std::unique_ptr<Node> DetachChild(Node& child);
    bool IsAncestorOf(const Node& node) const;
    // Recomputes activeInHierarchy and world membership below this node and
    // runs the hooks that the change calls for. `force` walks subtrees whose
    // own state did not change (the node changed scene).
    void Refresh(bool force);
    void SetWorld(Scene* scene, bool leaving);
    std::unique_ptr<Component> TakeComponent(Component& component);

    std::string m_name;
    Node* m_parent { nullptr };
    Scene* m_scene { nullptr };
    bool m_activeSelf { true };
    bool m_activeInHierarchy { true };
    bool m_leavingWorld { false };
    bool m_destroyRequested { false };
    RectTransform m_rect {};
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace engine
