/*
 * Computes how much room a scroll view's active children take and resizes its content along the
 * scroll axis only. A linear group is measured by adding up child sizes, a grid by counting
 * columns and rows from the children's laid-out positions, which is why the layout is rebuilt
 * before measuring.
 */
#include "app/ui/widgets/ScrollRectExtensions.h"

#include "app/ui/widgets/ExtendedScrollRect.h"

#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/RectGeometry.h"

#include <limits>

namespace quorin {
namespace {

// Sums sizes along the scroll axis, with spacing after each active child, the last included: three
// children 100 wide with spacing 10 give 330 before the offset. With no active child the result is
// zero and the offset is left out.
engine::Vec2 LinearContentSize(
    const engine::Node& content, const engine::LinearLayout& group, bool horizontal, engine::Vec2 offset)
{
    engine::Vec2 size {};
    bool any = false;
    for (const engine::Node* child : content.children()) {
        if (!child->activeSelf())
            continue;
        any = true;
        const engine::Vec2 childSize = engine::RectSize(*child);
        if (horizontal) {
            size.x += childSize.x + group.spacing;
            size.y = childSize.y;
        } else {
            size.x = childSize.x;
            size.y += childSize.y + group.spacing;
        }
    }
    return any ? size + offset : size;
}

engine::Vec2 GridContentSize(const engine::Node& content, const engine::GridLayout& grid, engine::Vec2 offset)
{
    int columns = 0;
    int rows = 0;
    float rightmost = -std::numeric_limits<float>::infinity();
    float lowest = std::numeric_limits<float>::infinity();
    for (const engine::Node* child : content.children()) {
        if (!child->activeSelf())
            continue;
        const auto* element = child->GetComponent<engine::LayoutElement>();
        if (element && element->ignoreLayout)
            continue;
        const engine::Vec2 at = engine::GeometryOf(*child).origin;
        // A child counts as a new column only when it lies further right than all before it, and
        // as a new row only when lower. Origins (0,0), (110,0), (0,-110), (110,-110) give 2
        // columns and 2 rows; with cells of 100 and spacing 10 that is 220 each way before padding
        // and offset.
        if (at.x > rightmost) {
            ++columns;
            rightmost = at.x;
        }
        if (at.y < lowest) {
            ++rows;
            lowest = at.y;
        }
    }
    const auto columnCount = static_cast<float>(columns);
    const auto rowCount = static_cast<float>(rows);
    return { grid.padding.left + (grid.spacing.x + grid.cellSize.x) * columnCount + grid.padding.right
            + offset.x,
        grid.padding.top + (grid.cellSize.y + grid.spacing.y) * rowCount + grid.padding.bottom + offset.y };
}

} // namespace

void ScrollRectExtensions::AdaptContentSize(ExtendedScrollRect& scrollRect, engine::Vec2 offset)
{
    engine::Node* content = scrollRect.content.getIfAlive();
    if (!content)
        return;
    // Positions are read from layout: as the screen shows it.
    engine::LayoutRebuilder::RebuildAll();
    const bool horizontal = scrollRect.scrollDirection == MultipleScroll::ScrollDirection::Horizontal;
    engine::Vec2 size {};
    if (const auto* group = content->GetComponent<engine::LinearLayout>())
        size = LinearContentSize(*content, *group, horizontal, offset);
    // A grid's result replaces a linear group's.
    if (const auto* grid = content->GetComponent<engine::GridLayout>())
        size = GridContentSize(*content, *grid, offset);
    if (horizontal)
        engine::SetSizeWithCurrentAnchors(*content, engine::Axis::Horizontal, size.x);
    else
        engine::SetSizeWithCurrentAnchors(*content, engine::Axis::Vertical, size.y);
}

} // namespace quorin
