/*
 * Keeps a tree of owned nodes consistent while it is edited. Attaching and moving both end in
 * AdoptChild, which sets the parent link and ownership first, then lets SetWorld pass the scene
 * down the subtree, then lets Refresh recompute the active flags and sync the components.
 * Activation changes enter at Refresh directly. Destroy only queues the node with the engine's
 * lifecycle, so the tree keeps its shape when it returns.
 */
#include "engine/Node.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Node::Node(std::string name)
    : m_name(std::move(name))
{
}

Node::~Node() = default;

std::string Node::path() const
{
    // Collected from this node up to the root, then joined in reverse: label, row, content becomes
    // "content/row/label".
    std::vector<const Node*> chain;
    for (const Node* node = this; node; node = node->m_parent)
        chain.push_back(node);
    std::string joined;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!joined.empty())
            joined += '/';
        joined += (*it)->m_name;
    }
    return joined;
}

std::vector<Node*> Node::children() const
{
    std::vector<Node*> list;
    list.reserve(m_children.size());
    for (const auto& child : m_children)
        list.push_back(child.get());
    return list;
}

std::vector<Component*> Node::components() const
{
    std::vector<Component*> list;
    list.reserve(m_components.size());
    for (const auto& component : m_components)
        list.push_back(component.get());
    return list;
}

Node& Node::AddChild(std::string name)
{
    return AdoptChild(std::make_unique<Node>(std::move(name)));
}

Node& Node::AdoptChild(std::unique_ptr<Node> child)
{
    if (!child)
        throw std::invalid_argument("AdoptChild: no node given");
    Node& adopted = *child;
    // The parent must be set before Refresh, which reads the parent's active flag, and the scene
    // must reach the whole subtree before any component is synced.
    adopted.m_parent = this;
    m_children.push_back(std::move(child));
    adopted.SetWorld(m_scene, m_leavingWorld);
    // Forced, because the node's active flag may be unchanged although its scene is new.
    adopted.Refresh(true);
    return adopted;
}

void Node::SetParent(Node& newParent)
{
    if (&newParent == m_parent)
        return;
    // Checked before anything is detached, so a refused move leaves the tree as it was. Without it
    // the node would end up owning itself.
    if (&newParent == this || IsAncestorOf(newParent))
        throw std::invalid_argument(
            "SetParent: '" + m_name + "' cannot be moved under itself or its descendants");
    // The owning pointer sits with the parent or, for a root, with the scene. A node with neither
    // is held by some outside pointer that cannot be reached from here.
    std::unique_ptr<Node> owned;
    if (m_parent)
        owned = m_parent->DetachChild(*this);
    else if (m_scene)
        owned = m_scene->DetachRoot(*this);
    else
        throw std::logic_error(
            "SetParent: '" + m_name + "' is owned by no tree; hand it over with AdoptChild");
    // No component is synced between detaching and this call, so a move syncs each one in its new
    // place only.
    newParent.AdoptChild(std::move(owned));
}

std::unique_ptr<Node> Node::DetachChild(Node& child)
{
    auto found = std::find_if(
        m_children.begin(), m_children.end(), [&child](const auto& held) { return held.get() == &child; });
    if (found == m_children.end())
        throw std::logic_error("DetachChild: '" + child.m_name + "' is not a child of '" + m_name + "'");
    std::unique_ptr<Node> owned = std::move(*found);
    m_children.erase(found);
    // m_scene keeps its old value here; the adopting parent or scene overwrites it.
    owned->m_parent = nullptr;
    return owned;
}

bool Node::IsAncestorOf(const Node& node) const
{
    // Starts at the parent, so a node does not count as its own ancestor.
    for (const Node* up = node.m_parent; up; up = up->m_parent)
        if (up == this)
            return true;
    return false;
}

std::size_t Node::siblingIndex() const
{
    if (m_parent) {
        const auto& siblings = m_parent->m_children;
        for (std::size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == this)
                return i;
    }
    if (m_scene)
        return m_scene->IndexOfRoot(*this);
    return 0;
}

void Node::SetSiblingIndex(std::ptrdiff_t index)
{
    if (!m_parent) {
        // A negative index becomes 0 before the cast; cast directly, it would turn into a huge
        // value and select the last place.
        if (m_scene)
            m_scene->MoveRoot(*this, static_cast<std::size_t>(std::max<std::ptrdiff_t>(index, 0)));
        return;
    }
    auto& siblings = m_parent->m_children;
    const auto last = static_cast<std::ptrdiff_t>(siblings.size()) - 1;
    const auto target = std::clamp<std::ptrdiff_t>(index, 0, last);
    const auto current = static_cast<std::ptrdiff_t>(siblingIndex());
    // Rotating only the span between the two places keeps the other siblings in order. With A B C
    // D, moving D from 3 to 1 gives A D B C, and moving B from 1 to 3 gives A C D B.
    auto begin = siblings.begin();
    if (target < current)
        std::rotate(begin + target, begin + current, begin + current + 1);
    else if (target > current)
        std::rotate(begin + current, begin + current + 1, begin + target + 1);
}

void Node::SetAsLastSibling()
{
    SetSiblingIndex(static_cast<std::ptrdiff_t>(m_parent ? m_parent->childCount() : 0));
}

Node* Node::Find(std::string_view path) const
{
    if (path.empty())
        return nullptr;
    const Node* node = this;
    while (node) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const Node* next = nullptr;
        // The first child with a matching name wins and there is no backtracking: if two children
        // are called "row", only the first is searched for the rest of the path.
        for (const auto& child : node->m_children) {
            if (child->m_name == segment) {
                next = child.get();
                break;
            }
        }
        if (slash == std::string_view::npos || !next)
            return const_cast<Node*>(next);
        node = next;
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

void Node::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    // Stops at once when an inactive ancestor already keeps this node inactive.
    Refresh(false);
}

void Node::Refresh(bool force)
{
    const bool active = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    // Descendants depend on this node only through this flag, so an unchanged value lets the whole
    // subtree be skipped.
    if (!force && active == m_activeInHierarchy)
        return;
    // Stored before the children are visited, since each child reads it from its parent.
    m_activeInHierarchy = active;
    for (Component* component : components())
        component->SyncLifecycle();
    for (Node* child : children())
        child->Refresh(force);
}

void Node::SetWorld(Scene* scene, bool leaving)
{
    m_scene = scene;
    m_leavingWorld = leaving;
    for (const auto& child : m_children)
        child->SetWorld(scene, leaving);
}

void Node::AttachComponent(std::unique_ptr<Component> component, bool hasUpdate, bool hasLateUpdate)
{
    Component& attached = *component;
    attached.m_node = this;
    attached.m_hasUpdate = hasUpdate;
    attached.m_hasLateUpdate = hasLateUpdate;
    m_components.push_back(std::move(component));
    attached.SyncLifecycle();
}

std::unique_ptr<Component> Node::TakeComponent(Component& component)
{
    auto found = std::find_if(m_components.begin(), m_components.end(),
        [&component](const auto& held) { return held.get() == &component; });
    if (found == m_components.end())
        return nullptr;
    std::unique_ptr<Component> owned = std::move(*found);
    m_components.erase(found);
    return owned;
}

void Node::Destroy()
{
    // The flag makes repeated calls queue the node once.
    if (m_destroyRequested)
        return;
    m_destroyRequested = true;
    Engine::Current().lifecycle().QueueDestroy(*this);
}

} // namespace engine
