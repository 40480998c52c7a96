/*
 * Owns the root nodes of one scene and keeps their order. Adopting a root brings its whole subtree
 * into the scene and syncs its components; detaching only hands back ownership, leaving the node's
 * scene pointer for the next owner to overwrite.
 */
#include "engine/Scene.h"

#include "engine/Lifecycle.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Scene::Scene(std::string name)
    : m_name(std::move(name))
{
}

Scene::~Scene() = default;

std::vector<Node*> Scene::roots() const
{
    std::vector<Node*> list;
    list.reserve(m_roots.size());
    for (const auto& root : m_roots)
        list.push_back(root.get());
    return list;
}

Node& Scene::AdoptRoot(std::unique_ptr<Node> root)
{
    if (!root)
        throw std::invalid_argument("AdoptRoot: no node given");
    Node& adopted = *root;
    adopted.m_parent = nullptr;
    m_roots.push_back(std::move(root));
    // The scene is set throughout the subtree before the forced Refresh, so components are synced
    // with their final scene in place.
    adopted.SetWorld(this, false);
    adopted.Refresh(true);
    return adopted;
}

std::unique_ptr<Node> Scene::DetachRoot(Node& root)
{
    auto found = std::find_if(
        m_roots.begin(), m_roots.end(), [&root](const auto& held) { return held.get() == &root; });
    if (found == m_roots.end())
        throw std::logic_error("DetachRoot: '" + root.name() + "' is not a root of scene '" + m_name + "'");
    std::unique_ptr<Node> owned = std::move(*found);
    m_roots.erase(found);
    return owned;
}

std::size_t Scene::IndexOfRoot(const Node& root) const
{
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        if (m_roots[i].get() == &root)
            return i;
    throw std::logic_error("IndexOfRoot: '" + root.name() + "' is not a root of scene '" + m_name + "'");
}

void Scene::MoveRoot(const Node& root, std::size_t index)
{
    const std::size_t current = IndexOfRoot(root);
    // The subtraction cannot wrap: IndexOfRoot has already thrown if the list is empty.
    const std::size_t target = std::min(index, m_roots.size() - 1);
    auto begin = m_roots.begin();
    const auto from = static_cast<std::ptrdiff_t>(current);
    const auto to = static_cast<std::ptrdiff_t>(target);
    if (to < from)
        std::rotate(begin + to, begin + from, begin + from + 1);
    else if (to > from)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
}

void Scene::TearDown()
{
    // Takes the front afresh on each pass instead of iterating, so roots added or removed by hooks
    // do not upset the loop. It relies on DestroyNow taking the root out of m_roots.
    while (!m_roots.empty())
        Lifecycle::DestroyNow(*m_roots.front());
}

} // namespace engine
