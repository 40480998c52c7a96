#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, row by row from the top-left. The number
// of columns is fixed, follows from a fixed number of rows, or is as many
// as fit the width.
class GridLayout : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize { 100, 100 };
    Vec2 spacing {};
    Constraint constraint { Constraint::Flexible };
    int constraintCount { 2 };

    Vec2 PreferredSize() const override;
    void Arrange() const override;

    int ColumnsFor(std::size_t childCount) const;

private:
    Vec2 BlockSize(int columns, int rows) const;
};

} // namespace engine
