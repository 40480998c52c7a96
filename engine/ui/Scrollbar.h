#pragma once

#include "engine/DesignEvent.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A bar whose handle shows where a scroll view is and how much of it shows.
// Dragging along the bar moves the value, and with it the scroll view.
class Scrollbar : public Selectable, public PointerDownHandler, public DragHandler {
public:
    enum class Direction { LeftToRight, BottomToTop };

    Direction direction { Direction::BottomToTop };
    // The moving part, a child of the bar; its anchors follow value and size.
    Handle<Node> handle;
    DesignEvent<float> onValueChanged;

    float value() const { return m_value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The fraction of the bar the handle takes, 0 to 1.
    float size() const { return m_size; }
    void SetSize(float size);

    void OnPointerDown(const PointerEvent& event) override { MoveTo(event.position); }
    void OnDrag(const PointerEvent& event) override { MoveTo(event.position); }

protected:
    void OnEnable() override { RefreshHandle(); }

private:
    void Set(float value, bool notify);
    void MoveTo(Vec2 pointer);
    void RefreshHandle();

    float m_value { 0 };
    float m_size { 0.2f };
};

} // namespace engine
