#pragma once

#include "engine/Vec2.h"

namespace engine {

class Node;

// Finds what a pointer lands on: the topmost active node under the point
// with an enabled graphic that is a raycast target, not clipped away by a
// mask above it and not under a group that lets the pointer through.
class Raycaster {
public:
    // Over the loaded scenes in draw order; layouts as they stand.
    static Node* Raycast(Vec2 point);
    // Within one subtree drawn from `root` down.
    static Node* RaycastFrom(Node& root, Vec2 point);
};

} // namespace engine
