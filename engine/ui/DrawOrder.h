#pragma once

#include <vector>

namespace engine {

class Node;

// The scene roots in the order they are drawn (and the reverse of the order
// they are hit in): by their canvas's sorting order, then load order, the
// kept nodes after the loaded scenes.
class DrawOrder {
public:
    static std::vector<Node*> Roots();
    static int SortingOrderOf(const Node& root);
};

} // namespace engine
