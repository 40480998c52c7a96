/*
 * Works out the opacity and input flags in force at a node, computed afresh on each call. Three
 * queries climb the ancestors through one shared walk, passing a visitor that folds in each group.
 * AlphaBelow instead builds on the parent's result, sparing a top-down pass the climb.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/Node.h"

namespace engine {
namespace {

// Calls `visit` with every enabled group from `node` up, stopping after one
// that ignores its parents or when `visit` returns false.
template <class Visit> void ForEachGroupUp(const Node& node, Visit visit)
{
    for (const Node* up = &node; up; up = up->parent()) {
        for (const CanvasGroup* group : up->GetComponents<CanvasGroup>()) {
            if (!group->enabled())
                continue;
            // The visit comes first, so a group that ignores its parents still contributes its own
            // value.
            if (!visit(*group) || group->ignoreParentGroups)
                return;
        }
    }
}

} // namespace

float CanvasGroup::AlphaAt(const Node& node)
{
    float alpha = 1.0f;
    ForEachGroupUp(node, [&](const CanvasGroup& group) {
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

float CanvasGroup::AlphaBelow(const Node& node, float parentAlpha)
{
    float alpha = parentAlpha;
    // With parentAlpha 0.5, a group of 0.8 gives 0.4, or 0.8 if it ignores its parents.
    for (const CanvasGroup* group : node.GetComponents<CanvasGroup>())
        if (group->enabled())
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    return alpha;
}

bool CanvasGroup::InteractableAt(const Node& node)
{
    bool interactable = true;
    ForEachGroupUp(node, [&](const CanvasGroup& group) {
        interactable = group.interactable;
        // Stopping at the first false keeps a group higher up from overwriting it with true.
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const Node& node)
{
    bool blocks = true;
    ForEachGroupUp(node, [&](const CanvasGroup& group) {
        blocks = group.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

} // namespace engine
