#pragma once

#include "engine/ui/Rect.h"
#include "engine/ui/RectGeometry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
} // namespace engine

namespace quorin {

// How much of a node a user can see.
enum class Sight {
    Visible,
    // It or a node above it is switched off.
    Inactive,
    // Faded out, or drawn in a colour without opacity.
    Transparent,
    // No part of it is inside the canvas and the scroll viewports above it.
    OffScreen,
    // Something opaque drawn after it hides all of what shows of it.
    Covered,
};

struct NodeSight {
    engine::Node* node { nullptr };
    Sight sight { Sight::Inactive };
    // The part that shows: inside the canvas and the masks above it, in
    // canvas units (y up).
    engine::Rect visible {};
    // What hides it, when Covered.
    engine::Node* coveredBy { nullptr };
};

// The loaded scenes as the renderer draws them at this moment, read the way
// a user reads the screen. A label is visible when it is active, something
// of its rectangle lies inside the canvas (and the scroll viewports above
// it), it is not faded out and no opaque picture or block drawn after it
// holds all of that part. Covers are single shapes: a rectangle or an
// ellipse, unrotated, fully opaque where it is drawn; a picture counts only
// when none of its pixels lets anything through.
class ScreenQuery {
public:
    // Brings layout up to date first, as a frame's drawing does.
    ScreenQuery();

    // Labels whose text, without markup, contains `text`: the visible ones
    // first, in reading order (top to bottom, then left to right), then the
    // others in draw order.
    std::vector<NodeSight> LabelsContaining(std::string_view text) const;
    // Nodes named `name`, ordered the same way.
    std::vector<NodeSight> NodesNamed(std::string_view name) const;
    // Every visible label's text, in reading order (for failure messages).
    std::vector<std::string> VisibleTexts() const;

    // Why a node is not visible, for a message ("is covered by
    // Foreground/popUp/panel"); "is visible" for one that is.
    static std::string Explain(const NodeSight& sight);

private:
    struct Drawn {
        engine::Node* node { nullptr };
        engine::Rect rect {};
        engine::Rect clip {};
        float alpha { 1 };
        bool active { true };
        // Reached by the renderer: active, not faded out, not clipped away.
        bool drawn { true };
        // One past the last of its descendants in draw order.
        std::size_t subtreeEnd { 0 };
    };

    void Visit(engine::Node& node, const engine::NodeGeometry& parent, engine::Rect clip,
        float parentAlpha, bool parentActive, bool parentDrawn);
    NodeSight SightOf(std::size_t index, float ownAlpha) const;
    engine::Node* CoverOf(std::size_t index, const engine::Rect& visible) const;
    template <class Match> std::vector<NodeSight> Collect(Match match) const;

    std::vector<Drawn> m_drawn;
};

// Sorts visible ones to the front in reading order, keeping the others after
// them in the order given.
void SortInReadingOrder(std::vector<NodeSight>& sights);

} // namespace quorin
