#pragma once

#include "engine/Node.h"

namespace quorin {

// Makes the node fill its parent's rectangle (a scene root fills the canvas).
inline void StretchToParent(engine::Node& node)
{
    node.rect().anchorMin = { 0, 0 };
    node.rect().anchorMax = { 1, 1 };
    node.rect().position = {};
    node.rect().size = {};
}

} // namespace quorin
