#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children one after another along an axis: the shared part of the vertical
// and horizontal layouts. Without control a child keeps its own size; with
// it the child gets its preferred size (across, at most the room there is),
// and with force-expand it also shares the room that is left (along the
// axis) or fills it (across). Children with a flexible weight in their
// LayoutElement are, along the axis, their share (by weight) of the room the
// others leave, whatever their content asks; across, they fill the room.
class LinearLayout : public LayoutGroup {
public:
    float spacing { 0 };
    bool childControlWidth { false };
    bool childControlHeight { false };
    bool childForceExpandWidth { false };
    bool childForceExpandHeight { false };

    Vec2 PreferredSize() const override;
    void Arrange() const override;

protected:
    explicit LinearLayout(Axis axis)
        : m_axis(axis)
    {
    }

private:
    bool Controls(Axis axis) const
    {
        return axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    }
    bool Expands(Axis axis) const
    {
        return axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    }
    // The child's size along `axis` before any sharing of free room.
    float ChildSize(const Node& child, Axis axis) const;
    static float Flexibility(const Node& child, Axis axis);
    // Where the child sits across the axis in room it does not fill.
    float AcrossFraction(const Node& child, Axis across) const;

    Axis m_axis;
};

} // namespace engine
