#pragma once

#include "engine/Vec2.h"

namespace engine {

class Node;

// Brings layouts up to date, top-down: each node's own fitter first, then
// its layout group, then its children. Sizes that a layout needs from below
// are asked for (PreferredSize), not read from an earlier pass.
class LayoutRebuilder {
public:
    static void Rebuild(Node& node);
    // Every loaded scene and the kept nodes.
    static void RebuildAll();

    // What a node asks for: its layout element, else its layout group, else
    // its text, else its rectangle's size.
    static Vec2 PreferredSize(const Node& node);
    // The size the node will have after layout on axes its own fitter
    // controls, its current size elsewhere.
    static Vec2 LayoutSize(const Node& node);

private:
    static void RebuildPass(Node& node);
};

} // namespace engine
