/*
 * Adds stepping and snapping to MultipleScroll's drag handling. currentIDX is the shared state:
 * swipes and the GoTo methods set it, CurrentValue turns it into a normalised position, and a
 * tween moves the view there. In the step modes the whole step is taken when the drag begins.
 * Magnetic mode lets the view scroll freely, then waits in a routine for it to slow down and
 * tweens to the nearest item. Both need SetUpSteps to have run after the children were collected.
 */
#include "app/ui/widgets/ExtendedScrollRect.h"

#include "app/ui/widgets/ScrollRectExtensions.h"

#include "engine/Delay.h"
#include "engine/EndOfFrame.h"
#include "engine/Spawn.h"
#include "engine/Task.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Tween.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace quorin {
namespace {

float Length(engine::Vec2 v)
{
    return std::hypot(v.x, v.y);
}

engine::Task<void> AdaptAfterSettling(engine::Handle<ExtendedScrollRect> scroll)
{
    co_await engine::Delay { std::chrono::duration<double>(ExtendedScrollRect::layoutSettleSeconds) };
    ScrollRectExtensions::AdaptContentSize(scroll.get(), scroll->contentSizeOffset);
}

} // namespace

void ExtendedScrollRect::Awake()
{
    MultipleScroll::Awake();
    // The layout is rebuilt first because the positions read below depend on the content's size.
    if (engine::Node* moving = content.getIfAlive())
        engine::LayoutRebuilder::Rebuild(*moving);
    if (restartOnEnable) {
        // Turns the present position into a step number: 0.4 with a step of 0.2 gives 2. A step of
        // 0 would divide by zero.
        currentIDX = step != 0 ? static_cast<int>(horizontalNormalizedPosition() / step) : 0;
        RestartScrollValue();
    }
    const engine::Handle<ExtendedScrollRect> self(*this);
    onValueChanged.Add([self](engine::Vec2 position) { self->UpdateScrollbar(position); });
    // The children must be collected before SetUpSteps, which derives the step from their number.
    GetChildren();
    SetUpSteps();
}

void ExtendedScrollRect::SetUpSteps()
{
    // The number of items that do not fit, which is how many steps the view can move: 7 children
    // with 3 visible leave 4, so a step is 0.25.
    const int beyondVisible = static_cast<int>(children.size()) - elementsVisible;
    if (movementType == MovementType::Magnetic) {
        // With no more items than fit, there is nowhere to snap but 0.
        if (interactable)
            step = beyondVisible > 0 ? 1.0f / static_cast<float>(beyondVisible) : 0.0f;
        return;
    }
    if (movementType == MovementType::AutomaticStep) {
        GetChildren();
        steps = std::max(0, static_cast<int>(children.size()) - elementsVisible);
        step = steps > 0 ? 1.0f / static_cast<float>(steps) : 0.0f;
    }
    const float position = horizontal ? horizontalNormalizedPosition() : verticalNormalizedPosition();
    // The cast cuts fractions off: position 0.6 with 4 steps is 2.4 and gives index 2.
    currentIDX = static_cast<int>(position * static_cast<float>(steps));
}

bool ExtendedScrollRect::IsStepType() const
{
    return movementType == MovementType::ByStep || movementType == MovementType::ByValue
        || movementType == MovementType::Custom || movementType == MovementType::AutomaticStep;
}

// Works out where currentIDX lies, by the rule of the movement type. In ByStep, index 1 of 4 steps
// is 0.25 on a horizontal view and 0.75 on a vertical one.
float ExtendedScrollRect::CurrentValue() const
{
    float value = 0;
    switch (movementType) {
    case MovementType::ByValue:
        value = step * static_cast<float>(currentIDX);
        break;
    case MovementType::Custom:
        // A step past the list (GoToStep does not clamp) stays at its ends.
        if (!customSteps.empty())
            value = customSteps[static_cast<std::size_t>(
                std::clamp(currentIDX, 0, static_cast<int>(customSteps.size()) - 1))];
        break;
    case MovementType::ByStep:
    case MovementType::AutomaticStep:
        value = steps != 0 ? static_cast<float>(currentIDX) / static_cast<float>(steps) : 0.0f;
        break;
    case MovementType::Default:
    case MovementType::Magnetic:
        value = 0;
        break;
    }
    // Vertical positions run from 1 at the top down to 0.
    return vertical ? 1 - value : value;
}

// Gives the highest index and not a count, so a list of 3 custom positions gives 2 and an empty
// one gives -1.
int ExtendedScrollRect::MaxSteps() const
{
    switch (movementType) {
    case MovementType::Custom:
        return static_cast<int>(customSteps.size()) - 1;
    case MovementType::ByValue:
        // Rounded up so that the last step still reaches the end: a step of 0.3 gives 4, as 3
        // steps would stop at 0.9.
        return step > 0 ? static_cast<int>(std::ceil(1.0f / step)) : 0;
    default:
        return steps;
    }
}

int ExtendedScrollRect::PreviousCurrentIndex() const
{
    // The inner max keeps the upper bound from falling below 0, as it would at -1 for an empty
    // custom list; std::clamp is undefined when its bounds are reversed.
    return std::clamp(currentIDX - 1, 0, std::max(0, MaxSteps()));
}

int ExtendedScrollRect::NextCurrentIndex() const
{
    return std::clamp(currentIDX + 1, 0, std::max(0, MaxSteps()));
}

void ExtendedScrollRect::MoveToCurrentValue()
{
    if (horizontal)
        engine::Tween::ScrollHorizontal(*this, CurrentValue(), moveSeconds, easeType);
    else if (vertical)
        engine::Tween::ScrollVertical(*this, CurrentValue(), moveSeconds, easeType);
}

void ExtendedScrollRect::GoToStep(int target)
{
    currentIDX = target;
    MoveToCurrentValue();
}

void ExtendedScrollRect::GoToValue(float value)
{
    // Cut down to a whole step: 0.5 of 5 steps is 2.5 and gives index 2.
    currentIDX = static_cast<int>(static_cast<float>(steps) * value);
    MoveToCurrentValue();
}

void ExtendedScrollRect::SetValue(engine::Vec2 value)
{
    SetHorizontalNormalizedPosition(value.x);
    SetVerticalNormalizedPosition(value.y);
}

void ExtendedScrollRect::AdaptContentSize()
{
    engine::Spawn(AdaptAfterSettling(*this));
}

void ExtendedScrollRect::OnBeginDrag_Custom(const engine::PointerEvent& event)
{
    const bool mostlyHorizontal = std::fabs(event.delta.x) > std::fabs(event.delta.y);
    if (movementType == MovementType::Default) {
        ScrollRect_OnBeginDrag(event);
        return;
    }
    if (movementType == MovementType::Magnetic) {
        // Kept for the rest of the gesture, so that OnDrag_Custom and OnEndDrag_Custom skip the
        // same drag that was skipped here.
        m_ignoringDrag = (mostlyHorizontal && vertical) || (!mostlyHorizontal && horizontal);
        if (m_ignoringDrag)
            return;
        swipeDirection = SwipeDirectionOf(event.delta);
        // A snap still waiting from the last fling would otherwise tween the view while it is
        // being dragged.
        StopRoutine(m_snapping);
        ScrollRect_OnBeginDrag(event);
        return;
    }
    if (!IsStepType() || !(mostlyHorizontal ? horizontal : vertical))
        return;
    // Swiping left or up brings later items into view, so it counts as forward.
    // MultipleScroll::OnBeginDrag sets swipeDirection just before it calls this method.
    const bool forward = swipeDirection == SwipeDirection::Left || swipeDirection == SwipeDirection::Up;
    currentIDX = std::clamp(currentIDX + (forward ? 1 : -1), 0, std::max(0, MaxSteps()));
    const bool sideways = swipeDirection == SwipeDirection::Left || swipeDirection == SwipeDirection::Right;
    if (sideways)
        engine::Tween::ScrollHorizontal(*this, CurrentValue(), moveSeconds, easeType);
    else
        engine::Tween::ScrollVertical(*this, CurrentValue(), moveSeconds, easeType);
}

void ExtendedScrollRect::OnDrag_Custom(const engine::PointerEvent& event)
{
    // The step modes ignore the movement itself, since their tween is already under way from the
    // start of the drag.
    if (movementType == MovementType::Default || (movementType == MovementType::Magnetic && !m_ignoringDrag))
        ScrollRect_OnDrag(event);
}

void ExtendedScrollRect::OnEndDrag_Custom(const engine::PointerEvent& event)
{
    if (movementType == MovementType::Default) {
        ScrollRect_OnEndDrag(event);
        return;
    }
    if (movementType != MovementType::Magnetic)
        return;
    if (m_ignoringDrag) {
        m_ignoringDrag = false;
        return;
    }
    ScrollRect_OnEndDrag(event);
    m_snapping = StartRoutine(Snap());
}

engine::Routine ExtendedScrollRect::Snap()
{
    // Waits for the fling to die down. The speed comes from OnValueChanged, and LateUpdate sets it
    // to zero when an interactable view stood still, which ends the loop.
    while (Length(speed) > sensitivity)
        co_await engine::EndOfFrame {};
    const float position = horizontal ? horizontalNormalizedPosition() : verticalNormalizedPosition();
    int target = 0;
    float closest = std::numeric_limits<float>::infinity();
    // Finds the item nearest to the resting position. With a step of 0.25 and position 0.6, item 2
    // at 0.5 is 0.1 away and beats item 3 at 0.75. On a tie the lower index stays, as the
    // comparison is strict.
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        const float distance = std::fabs(step * static_cast<float>(i) - position);
        if (distance < 1 && distance < closest) {
            closest = distance;
            target = i;
        }
    }
    const float snapped = step * static_cast<float>(target);
    if (horizontal)
        engine::Tween::ScrollHorizontal(*this, snapped, timeToRecolocate, easeType);
    if (vertical)
        engine::Tween::ScrollVertical(*this, snapped, timeToRecolocate, easeType);
    StopAllRoutines();
}

} // namespace quorin
