#pragma once

#include "engine/DesignEvent.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

// A viewport onto a larger content node that the user drags. Positions are
// normalised per axis: horizontally 0 shows the content's left end and 1
// its right end; vertically 1 shows the top and 0 the bottom. When nothing
// is hidden along an axis the position is that axis's start.
//
// After a drag the content coasts (inertia) and slows down; past the ends it
// springs back (elastic), stops dead (clamped) or goes on (unrestricted).
// The value-changed event fires after each frame in which the position or
// the sizes changed. The viewport gets a RectMask, so the content is
// clipped to it.
class ScrollView : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // Tuning of the motion, in the content's units and seconds.
    struct Tuning {
        // How quickly the coasting speed follows the finger's while dragging,
        // per second: high enough that a flick keeps its last speed.
        float velocitySmoothing { 10.0f };
        // Below this speed (units per second) coasting stops.
        float stopSpeed { 1.0f };
        // How stiffly dragging past an end resists, as a fraction of the
        // viewport (the familiar rubber band of phone lists).
        float rubberBand { 0.55f };
    };

    Handle<Node> content;
    // The visible area; the scroll view's own node when not set.
    Handle<Node> viewport;
    bool horizontal { true };
    bool vertical { true };
    MovementType movementType { MovementType::Elastic };
    // Seconds an elastic overshoot takes to settle.
    float elasticity { 0.1f };
    bool inertia { true };
    // The fraction of its speed coasting content keeps after one second.
    float decelerationRate { 0.135f };
    Handle<Scrollbar> horizontalScrollbar;
    Handle<Scrollbar> verticalScrollbar;
    Tuning tuning {};
    DesignEvent<Vec2> onValueChanged;

    Node& viewportNode() const;

    Vec2 normalizedPosition() const
    {
        return { horizontalNormalizedPosition(), verticalNormalizedPosition() };
    }
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedAlong(0, position); }
    void SetVerticalNormalizedPosition(float position) { SetNormalizedAlong(1, position); }

    // Content units per second.
    Vec2 velocity() const { return m_velocity; }
    void SetVelocity(Vec2 velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = {}; }
    bool isDragging() const { return m_dragging; }

    // The drag handling, public so that derived views can hand events on.
    void OnInitializePotentialDrag(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The after-update step: coasting, springing back, clamping, and the
    // value-changed event.
    void LateUpdate() override;

    struct Bounds {
        Rect view;
        Rect content;
    };
    // The content's box, widened to the viewport where it is smaller (by its
    // pivot), so that "nothing hidden" has one meaning.
    Bounds CurrentBounds() const;
    // From the content's units to canvas units.
    Vec2 ContentScale() const;
    void MoveContentTo(Vec2 position);

private:
    // How far (canvas units) the content must move, once moved by `delta`,
    // to stay within the viewport.
    Vec2 OffsetToFit(const Bounds& bounds, Vec2 delta) const;
    void SetNormalizedAlong(int axis, float position);
    void UpdateScrollbars();
    void ListenToScrollbars();
    void Coast(const Bounds& bounds, double seconds);

    bool m_dragging { false };
    Vec2 m_velocity {};
    Vec2 m_pointerStart {};
    Vec2 m_contentStart {};
    bool m_hasPrevious { false };
    Vec2 m_previousPosition {};
    Bounds m_previousBounds {};
    Handle<Scrollbar> m_listenedHorizontal;
    Handle<Scrollbar> m_listenedVertical;
};

} // namespace engine
