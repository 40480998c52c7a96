/*
 * Settles sizes from the top of the tree down and answers what size a node wants. Each pass
 * applies a node's fitter, lets its layout group place the children and then descends, so a
 * child's own fitter runs after its parent has placed it. PreferredSize and LayoutSize only
 * compute, which lets a group ask for the size of a child whose turn has not come yet.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A disabled component counts as absent, so a node with a disabled layout group is measured by its
// text or rectangle instead.
template <class T> const T* Enabled(const Node& node)
{
    const T* component = node.GetComponent<T>();
    return component && component->enabled() ? component : nullptr;
}

Vec2 ContentPreferredSize(const Node& node)
{
    if (const auto* group = Enabled<LayoutGroup>(node))
        return group->PreferredSize();
    const Vec2 current = RectSize(node);
    if (const auto* text = Enabled<Text>(node)) {
        // The width reported is the unwrapped one even when the text is wrapped now; only the
        // height follows the wrap width.
        const float unwrappedWidth = text->PreferredSize(0).x;
        // Wrapped at the width it has, unless it has none yet.
        const float wrapWidth = current.x > 0 ? current.x : unwrappedWidth;
        return { unwrappedWidth, text->PreferredSize(wrapWidth).y };
    }
    return current;
}

} // namespace

Vec2 LayoutRebuilder::PreferredSize(const Node& node)
{
    Vec2 size = ContentPreferredSize(node);
    if (const auto* element = Enabled<LayoutElement>(node)) {
        // Each axis is overridden separately: a width of 200 with a height of -1 keeps the
        // content's height. Zero counts as set.
        if (element->preferredWidth >= 0)
            size.x = element->preferredWidth;
        if (element->preferredHeight >= 0)
            size.y = element->preferredHeight;
    }
    return size;
}

Vec2 LayoutRebuilder::LayoutSize(const Node& node)
{
    Vec2 size = RectSize(node);
    const auto* fitter = Enabled<ContentSizeFitter>(node);
    if (!fitter)
        return size;
    using Fit = ContentSizeFitter::FitMode;
    if (fitter->horizontalFit == Fit::PreferredSize || fitter->verticalFit == Fit::PreferredSize) {
        const Vec2 preferred = PreferredSize(node);
        if (fitter->horizontalFit == Fit::PreferredSize)
            size.x = preferred.x;
        if (fitter->verticalFit == Fit::PreferredSize)
            size.y = preferred.y;
        // A label that takes its own width wraps at that width, not the old one.
        const auto* text = Enabled<Text>(node);
        // A label 50 wide whose text needs 200 was measured above at 50, perhaps over several
        // lines; here its height is taken again at 200.
        if (text && fitter->horizontalFit == Fit::PreferredSize && fitter->verticalFit == Fit::PreferredSize
            && !Enabled<LayoutGroup>(node))
            size.y = text->PreferredSize(size.x).y;
    }
    return size;
}

void LayoutRebuilder::Rebuild(Node& node)
{
    // Widths never depend on heights, but heights do on widths (wrapped
    // text): the first pass settles every width, the second the heights.
    RebuildPass(node);
    RebuildPass(node);
}

void LayoutRebuilder::RebuildPass(Node& node)
{
    // Skips the whole subtree, so nodes below an inactive one keep their old sizes and positions.
    if (!node.activeSelf())
        return;
    if (const auto* fitter = Enabled<ContentSizeFitter>(node)) {
        using Fit = ContentSizeFitter::FitMode;
        const Vec2 size = LayoutSize(node);
        if (fitter->horizontalFit == Fit::PreferredSize)
            SetSizeWithCurrentAnchors(node, Axis::Horizontal, size.x);
        if (fitter->verticalFit == Fit::PreferredSize)
            SetSizeWithCurrentAnchors(node, Axis::Vertical, size.y);
    }
    if (const auto* group = Enabled<LayoutGroup>(node))
        group->Arrange();
    // Children come last because Arrange may just have given them the size that their own fitters
    // and groups start from.
    for (std::size_t i = 0; i < node.childCount(); ++i)
        RebuildPass(node.child(i));
}

void LayoutRebuilder::RebuildAll()
{
    Engine* engine = Engine::TryCurrent();
    if (!engine)
        return;
    for (Scene* scene : engine->scenes().SearchOrder())
        for (Node* root : scene->roots())
            Rebuild(*root);
}

} // namespace engine
