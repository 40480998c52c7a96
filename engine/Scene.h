#pragma once

#include "engine/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A loaded scene: its name and the root nodes it owns. A scene built from a
// registered builder has one root named after the scene; the scene that
// holds the nodes kept across scenes has one root per kept node.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }

    std::size_t rootCount() const { return m_roots.size(); }
    Node& root(std::size_t index) const { return *m_roots.at(index); }
    std::vector<Node*> roots() const;

    Node& AdoptRoot(std::unique_ptr<Node> root);
    std::unique_ptr<Node> DetachRoot(Node& root);
    std::size_t IndexOfRoot(const Node& root) const;
    void MoveRoot(const Node& root, std::size_t index);

    // Runs OnDisable and OnDestroy everywhere and deletes every root.
    void TearDown();

private:
    std::string m_name;
    std::vector<std::unique_ptr<Node>> m_roots;
};

} // namespace engine
