/*
 * Lets scroll views be nested by deciding, when a drag begins, whether this view or its parents
 * handle it. The choice is held in routeToParent, which OnDrag follows and OnEndDrag clears. Drags
 * the view keeps go to the _Custom hooks, which can reach the plain scrolling through the
 * ScrollRect_ methods. Apart from drags, it measures the scrolling speed from position changes and
 * keeps the scrollbar in step.
 */
#include "app/ui/widgets/MultipleScroll.h"

#include "engine/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Tween.h"

#include <cmath>

namespace quorin {

void MultipleScroll::Awake()
{
    ScrollView::Awake();
    if (restartOnEnable)
        RestartScrollValue();
    const engine::Handle<MultipleScroll> self(*this);
    onValueChanged.Add([self](engine::Vec2 position) { self->OnValueChanged(position); });
}

void MultipleScroll::OnEnable()
{
    ScrollView::OnEnable();
    // The starting point for measuring speed. Without it, the first change after enabling would be
    // measured from an outdated position.
    previousPosX = horizontalNormalizedPosition();
    previousPosY = verticalNormalizedPosition();
    movementType = MovementType::Clamped;
    if (restartOnEnable)
        RestartScrollValue();
}

void MultipleScroll::Update()
{
    if (interactable)
        engine::LayoutRebuilder::RebuildAll();
}

void MultipleScroll::LateUpdate()
{
    if (!interactable)
        return;
    // Cleared before the base call, so that only a change raised during that call counts as
    // movement.
    m_movedThisFrame = false;
    ScrollView::LateUpdate();
    // The event only fires on a change: a view that stood still this frame
    // has no speed, whatever it had when it last moved.
    if (!m_movedThisFrame)
        speed = {};
}

void MultipleScroll::OnValueChanged(engine::Vec2 position)
{
    m_movedThisFrame = true;
    UpdateScrollbar(position);
    const double seconds = engine::Time::Current().deltaTime();
    // A frame of no length keeps the last speed, as dividing by it is impossible. Otherwise, going
    // from 0.50 to 0.52 in 0.02 seconds gives a speed of 1.
    if (seconds > 0) {
        speed = { static_cast<float>((position.x - previousPosX) / seconds),
            static_cast<float>((position.y - previousPosY) / seconds) };
    }
    // Updated even when no speed was worked out, so that the next change is measured from here.
    previousPosX = position.x;
    previousPosY = position.y;
}

void MultipleScroll::RestartScrollValue()
{
    if (vertical)
        engine::Tween::ScrollVertical(*this, 0, moveSeconds, easeType);
    if (horizontal)
        engine::Tween::ScrollHorizontal(*this, 0, moveSeconds, easeType);
}

void MultipleScroll::UpdateScrollbar(engine::Vec2 position)
{
    // With both axes enabled, the bar follows the horizontal one.
    if (engine::Scrollbar* bar = scrollbar.getIfAlive())
        bar->SetValue(horizontal ? position.x : position.y);
}

void MultipleScroll::GetChildren()
{
    // Emptied first, so that calling this again does not list children twice.
    children.clear();
    if (engine::Node* moving = content.getIfAlive())
        for (engine::Node* child : moving->children())
            children.emplace_back(*child);
}

void MultipleScroll::StopChildren()
{
    for (engine::ScrollView* inner : node().GetComponentsInChildren<engine::ScrollView>(true)) {
        // The search can return this view as well, and its own movement and routines must go on.
        if (inner == this)
            continue;
        inner->StopMovement();
        inner->StopAllRoutines();
    }
}

MultipleScroll::SwipeDirection MultipleScroll::SwipeDirectionOf(engine::Vec2 delta)
{
    // Equal amounts count as vertical, and a delta of zero gives Up.
    if (std::fabs(delta.x) > std::fabs(delta.y))
        return delta.x >= 0 ? SwipeDirection::Right : SwipeDirection::Left;
    return delta.y < 0 ? SwipeDirection::Down : SwipeDirection::Up;
}

void MultipleScroll::OnInitializePotentialDrag(const engine::PointerEvent& event)
{
    if (!interactable)
        return;
    DoForParents<engine::InitializePotentialDragHandler>(
        [&](engine::InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(event); });
    if (!parentIsMoving)
        ScrollView::OnInitializePotentialDrag(event);
}

void MultipleScroll::OnBeginDrag(const engine::PointerEvent& event)
{
    if (!interactable)
        return;
    const float dx = std::fabs(event.delta.x);
    const float dy = std::fabs(event.delta.y);
    // True when the drag runs mainly along an axis this view does not scroll: a delta of (2, 5) on
    // a horizontal-only view goes to the parents. When both amounts are equal, the view keeps the
    // drag.
    const bool acrossThisView = (dx > dy && !horizontal) || (dx < dy && !vertical);
    if (acrossThisView) {
        routeToParent = true;
        parentIsMoving = true;
        DoForParents<engine::BeginDragHandler>([&](engine::BeginDragHandler& h) { h.OnBeginDrag(event); });
    } else {
        routeToParent = false;
        // Inner views stop first, so that a fling or a pending snap in one of them does not go on
        // during this drag.
        StopChildren();
        // Must be set before the hook runs, because ExtendedScrollRect reads it there to choose
        // the step's direction.
        swipeDirection = SwipeDirectionOf(event.delta);
        if (!parentIsMoving)
            OnBeginDrag_Custom(event);
    }
    isDragging = true;
}

void MultipleScroll::OnDrag(const engine::PointerEvent& event)
{
    if (!interactable)
        return;
    if (routeToParent)
        DoForParents<engine::DragHandler>([&](engine::DragHandler& h) { h.OnDrag(event); });
    else if (!parentIsMoving)
        OnDrag_Custom(event);
}

void MultipleScroll::OnEndDrag(const engine::PointerEvent& event)
{
    if (!interactable)
        return;
    if (routeToParent) {
        DoForParents<engine::EndDragHandler>([&](engine::EndDragHandler& h) { h.OnEndDrag(event); });
        // Released only after the parents have received the end of the drag, so that this view can
        // take the next one.
        parentIsMoving = false;
    } else if (!parentIsMoving) {
        OnEndDrag_Custom(event);
    }
    isDragging = false;
    routeToParent = false;
}

// Gives the hooks the plain scroll view's drag, which they cannot get from OnBeginDrag without
// being called again themselves.
void MultipleScroll::ScrollRect_OnBeginDrag(const engine::PointerEvent& event)
{
    if (!parentIsMoving)
        ScrollView::OnBeginDrag(event);
}

void MultipleScroll::ScrollRect_OnDrag(const engine::PointerEvent& event)
{
    if (!parentIsMoving)
        ScrollView::OnDrag(event);
}

void MultipleScroll::ScrollRect_OnEndDrag(const engine::PointerEvent& event)
{
    if (!parentIsMoving)
        ScrollView::OnEndDrag(event);
}

} // namespace quorin
