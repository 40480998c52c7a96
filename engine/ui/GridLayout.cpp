/*
 * Lays children out in equal cells. ColumnsFor settles the number of columns, RowsFor derives the
 * rows from it, and BlockSize turns both into the extent of the cells with their gaps.
 * PreferredSize reports that block plus padding, while Arrange aligns the same block inside the
 * padded area and places the children. The two must keep sharing these helpers, or the size asked
 * for and the size filled drift apart.
 */
#include "engine/ui/GridLayout.h"

#include "engine/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounds up, so a part-filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3.
int RowsFor(std::size_t count, int columns)
{
    return columns > 0 ? static_cast<int>(
               (count + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns))
                       : 0;
}

} // namespace

int GridLayout::ColumnsFor(std::size_t childCount) const
{
    const int count = std::max(1, constraintCount);
    switch (constraint) {
    case Constraint::FixedColumnCount:
        return count;
    case Constraint::FixedRowCount:
        // The same division with the roles swapped: 7 children in 2 rows need 4 columns.
        return std::max(1, RowsFor(childCount, count));
    case Constraint::Flexible:
        break;
    }
    const float width = RectSize(node()).x - padding.left - padding.right;
    const float stride = cellSize.x + spacing.x;
    if (stride <= 0)
        return 1;
    // The extra gap makes up for the last cell having none after it: width 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / stride)));
}

Vec2 GridLayout::BlockSize(int columns, int rows) const
{
    auto span = [](int cells, float cell, float gap) {
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0f;
    };
    return { span(columns, cellSize.x, spacing.x), span(rows, cellSize.y, spacing.y) };
}

Vec2 GridLayout::PreferredSize() const
{
    const std::size_t count = LaidOutChildren().size();
    const int columns = ColumnsFor(count);
    const Vec2 block = BlockSize(std::min<int>(columns, static_cast<int>(count)), RowsFor(count, columns));
    return block + Vec2 { padding.left + padding.right, padding.top + padding.bottom };
}

void GridLayout::Arrange() const
{
    const std::vector<Node*> children = LaidOutChildren();
    if (children.empty())
        return;
    const int columns = ColumnsFor(children.size());
    // Columns left empty add no width, so 2 children in a 4-column grid are aligned as a block of
    // 2.
    const int usedColumns = std::min<int>(columns, static_cast<int>(children.size()));
    const Vec2 block = BlockSize(usedColumns, RowsFor(children.size(), columns));
    const Vec2 own = RectSize(node());
    const Vec2 area { own.x - padding.left - padding.right, own.y - padding.top - padding.bottom };
    const Vec2 lead { std::max(0.0f, area.x - block.x) * HorizontalFraction(childAlignment),
        std::max(0.0f, area.y - block.y) * VerticalFraction(childAlignment) };
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto column = static_cast<float>(static_cast<int>(i) % columns);
        const auto row = static_cast<float>(static_cast<int>(i) / columns);
        const Vec2 topLeft { padding.left + lead.x + column * (cellSize.x + spacing.x),
            padding.top + lead.y + row * (cellSize.y + spacing.y) };
        PlaceChild(*children[i], topLeft, cellSize);
    }
}

} // namespace engine
