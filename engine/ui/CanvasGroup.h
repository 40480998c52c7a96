#pragma once

#include "engine/Component.h"

namespace engine {

class Node;

// A fader over a subtree: its opacity, whether it stops the pointer, and
// whether its controls react. Groups nest: opacities multiply and either
// flag off anywhere above wins, up to a group that ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha { 1.0f };
    bool interactable { true };
    bool blocksRaycasts { true };
    bool ignoreParentGroups { false };

    // What the groups from `node` up make of it.
    static float AlphaAt(const Node& node);
    // The opacity `node` is drawn at when its parent is drawn at
    // `parentAlpha`: its own groups applied, for walks down the tree.
    static float AlphaBelow(const Node& node, float parentAlpha);
    static bool InteractableAt(const Node& node);
    static bool BlocksRaycastsAt(const Node& node);
};

} // namespace engine
