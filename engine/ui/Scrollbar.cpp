/*
 * Keeps a value and a size, both clamped to 0 to 1, and turns them into the handle's anchors;
 * pointer events run the other way, from a position to a value.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/ui/RectGeometry.h"

#include <algorithm>

namespace engine {

void Scrollbar::SetSize(float size)
{
    m_size = std::clamp(size, 0.0f, 1.0f);
    RefreshHandle();
}

void Scrollbar::Set(float value, bool notify)
{
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == m_value)
        return;
    m_value = value;
    RefreshHandle();
    if (notify)
        onValueChanged.Invoke(m_value);
}

void Scrollbar::MoveTo(Vec2 pointer)
{
    if (!IsInteractable())
        return;
    const Rect track = WorldRect(node());
    const bool horizontal = direction == Direction::LeftToRight;
    const float length = horizontal ? track.width() : track.height();
    const float free = length * (1 - m_size);
    if (free <= 0)
        return;
    // The handle's centre goes under the pointer.
    const float along = horizontal ? pointer.x - track.xMin : pointer.y - track.yMin;
    // On a 200 long track with size 0.4 the handle takes 80 and 120 stay free, so a pointer at 100
    // gives (100 - 40) / 120 = 0.5. Set clamps pointers near the ends.
    SetValue((along - length * m_size / 2) / free);
}

void Scrollbar::RefreshHandle()
{
    Node* moving = handle.getIfAlive();
    if (!moving)
        return;
    RectTransform& rect = moving->rect();
    // Value 0.5 with size 0.4 spans 0.3 to 0.7.
    const float start = m_value * (1 - m_size);
    if (direction == Direction::LeftToRight) {
        rect.anchorMin = { start, 0 };
        rect.anchorMax = { start + m_size, 1 };
    } else {
        rect.anchorMin = { 0, start };
        rect.anchorMax = { 1, start + m_size };
    }
    rect.position = {};
    rect.size = {};
}

} // namespace engine
