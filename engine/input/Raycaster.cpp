/*
 * Hit testing walks each tree in drawing order and carries down the geometry, the clip and whether
 * groups let the pointer be stopped. Each match replaces the one before, so the walk never ends at
 * a first hit.
 */
#include "engine/input/Raycaster.h"

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

bool HasRaycastTarget(const Node& node)
{
    for (const Graphic* graphic : node.GetComponents<Graphic>())
        if (graphic->enabled() && graphic->raycastTarget)
            return true;
    return false;
}

// The groups on this node applied to what the parent allowed.
bool BlocksAfterGroups(const Node& node, bool parentBlocks)
{
    bool blocks = parentBlocks;
    for (const CanvasGroup* group : node.GetComponents<CanvasGroup>()) {
        if (!group->enabled())
            continue;
        // A group that ignores its parents starts afresh, while others can only switch blocking
        // off: under a non-blocking parent, an ignoring group that blocks turns it back on.
        blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
    }
    return blocks;
}

bool HasMask(const Node& node)
{
    const auto* mask = node.GetComponent<RectMask>();
    return mask && mask->enabled();
}

// Later hits overwrite earlier ones: what is drawn last is on top.
void Visit(const Node& node, const NodeGeometry& parent, Rect clip, bool parentBlocks, Vec2 point, Node*& hit)
{
    // Leaves out the whole subtree, so children need no check of their ancestors.
    if (!node.activeSelf())
        return;
    const NodeGeometry geometry = ChildGeometry(parent, node.rect());
    const Rect rect = geometry.world();
    const bool blocks = BlocksAfterGroups(node, parentBlocks);
    // A node that fails here is still descended into, since a child may lie outside its rect or
    // have a group that ignores its parents.
    if (blocks && rect.Contains(point) && clip.Contains(point) && HasRaycastTarget(node))
        hit = const_cast<Node*>(&node);
    if (HasMask(node)) {
        // The clip is this call's own copy, so siblings keep theirs. It only shrinks on the way
        // down, so once the point is outside, no descendant can be hit.
        clip = clip.Intersect(rect);
        if (!clip.Contains(point))
            return;
    }
    for (std::size_t i = 0; i < node.childCount(); ++i)
        Visit(node.child(i), geometry, clip, blocks, point, hit);
}

} // namespace

Node* Raycaster::RaycastFrom(Node& root, Vec2 point)
{
    Node* hit = nullptr;
    // A subtree below a parent starts from that parent's geometry and groups, a scene root from
    // the screen.
    const NodeGeometry parent = root.parent() ? GeometryOf(*root.parent()) : ScreenGeometry();
    const bool parentBlocks = root.parent() ? CanvasGroup::BlocksRaycastsAt(*root.parent()) : true;
    Visit(root, parent, Screen::rect(), parentBlocks, point, hit);
    return hit;
}

Node* Raycaster::Raycast(Vec2 point)
{
    Node* hit = nullptr;
    for (Node* root : DrawOrder::Roots())
        if (Node* found = RaycastFrom(*root, point))
            hit = found;
    return hit;
}

} // namespace engine
