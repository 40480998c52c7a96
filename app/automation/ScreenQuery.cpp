/*
 * Tells which nodes a user can see and why the others are hidden. The constructor walks the node
 * tree once and records each node's rectangle, clip, opacity and state in draw order; the queries
 * then match nodes against that record. A match is classified by SightOf, which asks CoverOf
 * whether something drawn later hides it, and the results are put in reading order. Labels, images
 * and names are still read from the live nodes, so a query belongs to the moment it was built and
 * must not outlast its nodes.
 */
#include "app/automation/ScreenQuery.h"

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace quorin {
namespace {

// Below this a colour lets what is under it show through.
constexpr float opaqueAlpha = 0.999f;
// Tops closer than a canvas unit count as one line.
long ReadingLine(const engine::Rect& rect)
{
    // Rounding gives each top a whole number, 99.6 and 100.4 both 100, so the sort sees a
    // consistent order. Comparing tops with a tolerance would not be transitive, which a sort
    // requires.
    return std::lround(rect.yMax);
}

bool HasMask(const engine::Node& node)
{
    const auto* mask = node.GetComponent<engine::RectMask>();
    return mask && mask->enabled();
}

bool OpaqueTexture(const engine::Texture& texture)
{
    if (texture.empty())
        return false;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. An opaque
    // picture is read to its end, so callers make their cheaper tests first.
    for (std::size_t at = 3; at < texture.rgba.size(); at += 4)
        if (texture.rgba[at] != 255)
            return false;
    return true;
}

// The slack absorbs float rounding in the layout: an outer edge at 0.005 still holds an inner edge
// at 0.
bool RectHolds(const engine::Rect& outer, const engine::Rect& inner)
{
    constexpr float slack = 0.01f;
    return outer.xMin <= inner.xMin + slack && outer.yMin <= inner.yMin + slack
        && outer.xMax >= inner.xMax - slack && outer.yMax >= inner.yMax - slack;
}

bool EllipseHolds(const engine::Rect& ellipse, const engine::Rect& inner)
{
    const engine::Vec2 center = ellipse.center();
    const float rx = ellipse.width() / 2;
    const float ry = ellipse.height() / 2;
    if (rx <= 0 || ry <= 0)
        return false;
    // An ellipse is convex: holding the four corners holds the rectangle.
    for (const engine::Vec2 corner :
        { inner.min(), inner.max(), engine::Vec2 { inner.xMin, inner.yMax }, engine::Vec2 { inner.xMax, inner.yMin } }) {
        const float dx = (corner.x - center.x) / rx;
        const float dy = (corner.y - center.y) / ry;
        if (dx * dx + dy * dy > 1.0001f)
            return false;
    }
    return true;
}

// Whether this graphic, drawn at `alpha` in `rect` and clipped to `clip`,
// hides all of `target`.
bool ImageHides(const engine::Image& image, const engine::Rect& rect, const engine::Rect& clip, float alpha,
    const engine::Rect& target)
{
    if (!image.enabled() || image.color.a * alpha < opaqueAlpha)
        return false;
    const engine::Rect box = image.PictureBox(rect);
    // The ellipse is tested against its whole box and the clip separately. Intersecting the two
    // first, as for a rectangle, would describe a smaller ellipse than the one drawn.
    const bool ellipse = image.shape == engine::Image::Shape::Ellipse;
    const bool held = ellipse ? EllipseHolds(box, target) && RectHolds(clip, target)
                              : RectHolds(box.Intersect(clip), target);
    if (!held)
        return false;
    // Only a picture with no see-through pixel hides all of its box.
    return !image.texture || OpaqueTexture(*image.texture);
}

bool RawImageHides(const engine::RawImage& image, const engine::Rect& rect, const engine::Rect& clip, float alpha,
    const engine::Rect& target)
{
    // Without a texture a raw image never counts as a cover, whereas a plain image without one
    // does, as a filled shape.
    if (!image.enabled() || !image.texture || image.color.a * alpha < opaqueAlpha)
        return false;
    return RectHolds(rect.Intersect(clip), target) && OpaqueTexture(*image.texture);
}

} // namespace

// Layout is rebuilt first so that the recorded rectangles match the nodes' present content. Each
// root starts with the screen as its clip and full opacity.
ScreenQuery::ScreenQuery()
{
    engine::LayoutRebuilder::RebuildAll();
    for (engine::Node* root : engine::DrawOrder::Roots())
        Visit(*root, engine::ScreenGeometry(), engine::Screen::rect(), 1.0f, true, true);
}

// Adds the node before its children, so a larger index means drawn later. Inactive and undrawn
// nodes are recorded too; otherwise a query could not say why they are hidden.
void ScreenQuery::Visit(engine::Node& node, const engine::NodeGeometry& parent, engine::Rect clip,
    float parentAlpha, bool parentActive, bool parentDrawn)
{
    const std::size_t index = m_drawn.size();
    const engine::NodeGeometry geometry = engine::ChildGeometry(parent, node.rect());
    Drawn drawn;
    drawn.node = &node;
    drawn.rect = geometry.world();
    drawn.clip = clip;
    drawn.alpha = engine::CanvasGroup::AlphaBelow(node, parentAlpha);
    drawn.active = parentActive && node.activeSelf();
    // The renderer skips a faded-out or clipped-away node with everything
    // under it, whatever its children's own groups say.
    drawn.drawn = parentDrawn && drawn.active && drawn.alpha > 0 && !clip.empty();
    m_drawn.push_back(drawn);
    // A mask clips what is under its node, not the node itself, whose own clip was recorded above.
    const engine::Rect childClip = HasMask(node) ? clip.Intersect(drawn.rect) : clip;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        Visit(node.child(i), geometry, childClip, drawn.alpha, drawn.active, drawn.drawn);
    // One past the last descendant; for a leaf, index + 1. The entry is reached by index because
    // the recursive calls may have reallocated the vector.
    m_drawn[index].subtreeEnd = m_drawn.size();
}

// Finds the first later node with a single graphic that hides all of `visible`; two graphics that
// each hide half are not added up. With parent 0 and children 1 and 2, the search for 1 starts at
// 2, while the search for 0 starts at 3 and skips both children.
engine::Node* ScreenQuery::CoverOf(std::size_t index, const engine::Rect& visible) const
{
    // What a node's own subtree draws is part of it, not a cover.
    for (std::size_t at = m_drawn[index].subtreeEnd; at < m_drawn.size(); ++at) {
        const Drawn& above = m_drawn[at];
        // The holding tests compare upright rectangles, so a node with a rotation of its own is
        // not considered as a cover.
        if (!above.drawn || above.node->rect().rotation != 0)
            continue;
        for (const engine::Image* image : above.node->GetComponents<engine::Image>())
            if (ImageHides(*image, above.rect, above.clip, above.alpha, visible))
                return above.node;
        for (const engine::RawImage* image : above.node->GetComponents<engine::RawImage>())
            if (RawImageHides(*image, above.rect, above.clip, above.alpha, visible))
                return above.node;
    }
    return nullptr;
}

// The first reason that applies wins, in the order inactive, off screen, transparent, covered.
// `ownAlpha` is the opacity of the matched content itself, so a label with a clear colour counts
// as transparent on an opaque node.
NodeSight ScreenQuery::SightOf(std::size_t index, float ownAlpha) const
{
    const Drawn& drawn = m_drawn[index];
    NodeSight sight { drawn.node, Sight::Inactive, drawn.rect.Intersect(drawn.clip), nullptr };
    if (!drawn.active)
        return sight;
    if (sight.visible.empty() || drawn.clip.empty()) {
        sight.sight = Sight::OffScreen;
        return sight;
    }
    // `drawn` is also false when an ancestor is faded out, even if this node's own alpha is above
    // zero.
    if (!drawn.drawn || drawn.alpha * ownAlpha <= 0) {
        sight.sight = Sight::Transparent;
        return sight;
    }
    sight.coveredBy = CoverOf(index, sight.visible);
    sight.sight = sight.coveredBy ? Sight::Covered : Sight::Visible;
    return sight;
}

// `match` returns the content's own opacity for a node that belongs in the result and nothing for
// one to skip.
template <class Match> std::vector<NodeSight> ScreenQuery::Collect(Match match) const
{
    std::vector<NodeSight> found;
    for (std::size_t index = 0; index < m_drawn.size(); ++index)
        if (const std::optional<float> ownAlpha = match(*m_drawn[index].node))
            found.push_back(SightOf(index, *ownAlpha));
    SortInReadingOrder(found);
    return found;
}

// An empty `text` is found in every string, so it selects each node with an enabled label. If
// several labels on a node match, the first one's colour decides.
std::vector<NodeSight> ScreenQuery::LabelsContaining(std::string_view text) const
{
    return Collect([text](const engine::Node& node) -> std::optional<float> {
        for (const engine::Text* label : node.GetComponents<engine::Text>())
            if (label->enabled() && label->plainText().find(text) != std::string::npos)
                return label->color.a;
        return std::nullopt;
    });
}

std::vector<NodeSight> ScreenQuery::NodesNamed(std::string_view name) const
{
    return Collect([name](const engine::Node& node) -> std::optional<float> {
        if (node.name() == name)
            return 1.0f;
        return std::nullopt;
    });
}

std::vector<std::string> ScreenQuery::VisibleTexts() const
{
    std::vector<std::string> texts;
    // The sights come sorted, so the texts are in reading order as well.
    for (const NodeSight& sight : LabelsContaining(""))
        if (sight.sight == Sight::Visible)
            if (const auto* label = sight.node->GetComponent<engine::Text>(); label && !label->plainText().empty())
                texts.push_back(label->plainText());
    return texts;
}

std::string ScreenQuery::Explain(const NodeSight& sight)
{
    switch (sight.sight) {
    case Sight::Visible:
        return "is visible";
    case Sight::Inactive:
        return "is switched off";
    case Sight::Transparent:
        return "is faded out";
    case Sight::OffScreen:
        return "is off screen";
    case Sight::Covered:
        // SightOf sets Covered only together with a covering node. A sight built elsewhere must
        // keep that pairing, as the pointer is not tested here.
        return "is covered by " + sight.coveredBy->path();
    }
    return "";
}

// Visible sights come first, by line from the top and then from left to right. Tops of 200.2 and
// 199.9 both round to 200, so xMin decides between them. Hidden sights follow in the order they
// were given.
void SortInReadingOrder(std::vector<NodeSight>& sights)
{
    std::stable_partition(sights.begin(), sights.end(), [](const NodeSight& s) { return s.sight == Sight::Visible; });
    const auto firstHidden = std::find_if(
        sights.begin(), sights.end(), [](const NodeSight& s) { return s.sight != Sight::Visible; });
    // Canvas y grows upwards: the top of the screen has the largest yMax.
    std::stable_sort(sights.begin(), firstHidden, [](const NodeSight& a, const NodeSight& b) {
        if (ReadingLine(a.visible) != ReadingLine(b.visible))
            return ReadingLine(a.visible) > ReadingLine(b.visible);
        return a.visible.xMin < b.visible.xMin;
    });
}

} // namespace quorin
