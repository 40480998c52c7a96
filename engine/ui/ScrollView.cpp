/*
 * Moves a content node under a viewport in response to drags, coasting, scrollbars and normalised
 * positions. The drag handlers and SetNormalizedAlong write the content's position at once.
 * LateUpdate then rebuilds the layout, coasts or springs the content while no drag is on, derives
 * the velocity while one is, and last refreshes the scrollbars and raises the event if the
 * position or bounds changed. Bounds and offsets are in canvas units but the position and
 * m_velocity are in the content's own units, so ContentScale converts between them. Elastic and
 * clamped ends both rest on OffsetToFit.
 */
#include "engine/ui/ScrollView.h"

#include "engine/Time.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/RectMask.h"

#include <cmath>

namespace engine {
namespace {

float& Along(Vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
float Along(const Vec2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
float Min(const Rect& r, int axis)
{
    return axis == 0 ? r.xMin : r.yMin;
}
float Max(const Rect& r, int axis)
{
    return axis == 0 ? r.xMax : r.yMax;
}
float Length(const Rect& r, int axis)
{
    return axis == 0 ? r.width() : r.height();
}

// A critically damped spring from `current` towards `target` over roughly
// `smoothTime` seconds; `speed` carries over between calls.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float seconds)
{
    // An elasticity of zero would otherwise divide by zero in omega.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / smoothTime;
    const float x = omega * seconds;
    // Approximates exp(-x), so a long frame decays further instead of overshooting. With
    // smoothTime 0.1 and seconds 1/60, x is 0.333 and decay 0.717; from rest at 0 towards 100 the
    // first step lands at about 4.4.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * seconds;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        speed = 0;
    }
    return output;
}

// How far content dragged `overshoot` past an end actually goes.
float RubberBand(float overshoot, float viewLength, float stiffness)
{
    if (viewLength <= 0)
        return 0;
    // Approaches viewLength but never reaches it, however far the drag goes. An overshoot of 100
    // in a 400 view at stiffness 0.55 gives (1 - 1 / 1.1375) * 400, about 48.
    const float resisted = (1 - 1 / (std::fabs(overshoot) * stiffness / viewLength + 1)) * viewLength;
    return std::copysign(resisted, overshoot);
}

} // namespace

Node& ScrollView::viewportNode() const
{
    Node* view = viewport.getIfAlive();
    return view ? *view : node();
}

void ScrollView::Awake()
{
    Node& view = viewportNode();
    if (!view.GetComponent<RectMask>())
        view.AddComponent<RectMask>();
}

void ScrollView::OnEnable()
{
    // Makes the next LateUpdate count as a change, so the scrollbars and listeners hear the
    // current state, and keeps a stale position out of the drag velocity.
    m_hasPrevious = false;
}

void ScrollView::OnDisable()
{
    m_dragging = false;
    m_velocity = {};
}

ScrollView::Bounds ScrollView::CurrentBounds() const
{
    Bounds bounds;
    bounds.view = WorldRect(viewportNode());
    Node* moving = content.getIfAlive();
    if (!moving) {
        bounds.content = bounds.view;
        return bounds;
    }
    bounds.content = WorldRect(*moving);
    const Vec2 pivot = moving->rect().pivot;
    for (int axis = 0; axis < 2; ++axis) {
        // Content 300 wide in a 400 view lacks 100; with pivot 0.25 its box grows by 25 at the low
        // end and 75 at the high end. The box then never has less than the view's length.
        const float missing = Length(bounds.view, axis) - Length(bounds.content, axis);
        if (missing <= 0)
            continue;
        float& low = axis == 0 ? bounds.content.xMin : bounds.content.yMin;
        float& high = axis == 0 ? bounds.content.xMax : bounds.content.yMax;
        low -= missing * Along(pivot, axis);
        high += missing * (1 - Along(pivot, axis));
    }
    return bounds;
}

Vec2 ScrollView::ContentScale() const
{
    Node* moving = content.getIfAlive();
    if (!moving || !moving->parent())
        return { 1, 1 };
    // The content's position is measured in its parent's space, so the parent's scale applies, not
    // the content's own. Zero becomes 1 because callers divide by the result.
    const Vec2 scale = WorldScale(*moving->parent());
    return { scale.x != 0 ? scale.x : 1, scale.y != 0 ? scale.y : 1 };
}

void ScrollView::MoveContentTo(Vec2 position)
{
    Node* moving = content.getIfAlive();
    if (!moving)
        return;
    Vec2& current = moving->rect().position;
    if (horizontal)
        current.x = position.x;
    if (vertical)
        current.y = position.y;
}

Vec2 ScrollView::OffsetToFit(const Bounds& bounds, Vec2 delta) const
{
    Vec2 offset;
    // A zero offset is also what keeps OnDrag and Coast from correcting anything in this mode.
    if (movementType == MovementType::Unrestricted)
        return offset;
    const bool enabled[2] = { horizontal, vertical };
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis])
            continue;
        // Tests the box as it would lie after `delta`. With the view at 0 to 400, content at 20 to
        // 820 and a delta of 10, low is 30 and offset.x becomes -30. The start is tested first, so
        // it wins if both ends would show.
        const float low = Min(bounds.content, axis) + Along(delta, axis);
        const float high = Max(bounds.content, axis) + Along(delta, axis);
        // Horizontally the start is the left end; vertically the top.
        if (axis == 0) {
            if (low > Min(bounds.view, 0))
                offset.x = Min(bounds.view, 0) - low;
            else if (high < Max(bounds.view, 0))
                offset.x = Max(bounds.view, 0) - high;
        } else {
            if (high < Max(bounds.view, 1))
                offset.y = Max(bounds.view, 1) - high;
            else if (low > Min(bounds.view, 1))
                offset.y = Min(bounds.view, 1) - low;
        }
    }
    return offset;
}

float ScrollView::horizontalNormalizedPosition() const
{
    const Bounds bounds = CurrentBounds();
    const float hidden = bounds.content.width() - bounds.view.width();
    if (hidden <= 0)
        return 0;
    // Content 1000 wide in a 400 view hides 600; with its left end 150 left of the view's this
    // gives 0.25. While overshooting, the result lies outside 0 to 1.
    return (bounds.view.xMin - bounds.content.xMin) / hidden;
}

float ScrollView::verticalNormalizedPosition() const
{
    const Bounds bounds = CurrentBounds();
    const float hidden = bounds.content.height() - bounds.view.height();
    if (hidden <= 0)
        return 1;
    return (bounds.view.yMin - bounds.content.yMin) / hidden;
}

void ScrollView::SetNormalizedPosition(Vec2 position)
{
    SetNormalizedAlong(0, position.x);
    SetNormalizedAlong(1, position.y);
}

void ScrollView::SetNormalizedAlong(int axis, float position)
{
    Node* moving = content.getIfAlive();
    if (!moving)
        return;
    const Bounds bounds = CurrentBounds();
    const float hidden = Length(bounds.content, axis) - Length(bounds.view, axis);
    if (hidden <= 0)
        return;
    // The inverse of the normalised getters: position 0.25 with 600 hidden puts the content's low
    // end 150 below the view's. The position isn't clamped here.
    const float wantedMin = Min(bounds.view, axis) - position * hidden;
    const float delta = (wantedMin - Min(bounds.content, axis)) / Along(ContentScale(), axis);
    // Written directly rather than through MoveContentTo, so it also works on an axis whose
    // dragging is switched off. LateUpdate notices the move and raises the event.
    Along(moving->rect().position, axis) += delta;
}

void ScrollView::OnInitializePotentialDrag(const PointerEvent&)
{
    // Stops coasting, but an elastic overshoot still springs back until a drag begins, because
    // LateUpdate also checks the offset.
    m_velocity = {};
}

void ScrollView::OnBeginDrag(const PointerEvent& event)
{
    Node* moving = content.getIfAlive();
    if (!moving || !isActiveAndEnabled())
        return;
    // From the press, so the content stays under the finger.
    m_pointerStart = event.pressPosition;
    m_contentStart = moving->rect().position;
    m_dragging = true;
}

void ScrollView::OnDrag(const PointerEvent& event)
{
    Node* moving = content.getIfAlive();
    if (!m_dragging || !moving || !isActiveAndEnabled())
        return;
    const Vec2 scale = ContentScale();
    const Vec2 pointerDelta = event.position - m_pointerStart;
    // Worked out from the start of the drag, not from the last event, so the rubber band's
    // resistance doesn't build up from one event to the next.
    Vec2 position = m_contentStart + Vec2 { pointerDelta.x / scale.x, pointerDelta.y / scale.y };
    const Vec2 current = moving->rect().position;
    const Bounds bounds = CurrentBounds();
    const Vec2 worldDelta { (position.x - current.x) * scale.x, (position.y - current.y) * scale.y };
    const Vec2 offset = OffsetToFit(bounds, worldDelta);
    for (int axis = 0; axis < 2; ++axis) {
        const float over = Along(offset, axis);
        if (over == 0)
            continue;
        // First puts the content exactly at the end, then, if elastic, lets part of the overshoot
        // back in. RubberBand keeps the sign of `over`, so with over -100 in a 400 view the
        // position goes back by 100 and out again by 48.
        Along(position, axis) += over / Along(scale, axis);
        if (movementType == MovementType::Elastic)
            Along(position, axis)
                -= RubberBand(over, Length(bounds.view, axis), tuning.rubberBand) / Along(scale, axis);
    }
    MoveContentTo(position);
}

void ScrollView::OnEndDrag(const PointerEvent&)
{
    // The velocity is kept, so the next LateUpdate can coast with it.
    m_dragging = false;
}

// Expects live content, which LateUpdate has checked, and bounds taken after the last move.
// `speed` refers into m_velocity, so changes to it last into the next frame.
void ScrollView::Coast(const Bounds& bounds, double seconds)
{
    Node* moving = content.getIfAlive();
    const float dt = static_cast<float>(seconds);
    const Vec2 scale = ContentScale();
    const Vec2 before = moving->rect().position;
    Vec2 position = before;
    const Vec2 offset = OffsetToFit(bounds, {});
    const bool enabled[2] = { horizontal, vertical };
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = Along(m_velocity, axis);
        if (!enabled[axis]) {
            speed = 0;
            continue;
        }
        const float over = Along(offset, axis) / Along(scale, axis);
        // The spring comes before inertia, so an overshoot returns even with inertia off.
        if (movementType == MovementType::Elastic && over != 0) {
            Along(position, axis)
                = SmoothDamp(Along(position, axis), Along(position, axis) + over, speed, elasticity, dt);
        } else if (inertia) {
            // Raising to the elapsed seconds makes the slowdown independent of the frame rate: at
            // 0.135, two half-second steps of about 0.367 each leave the same speed as one whole
            // second.
            speed *= static_cast<float>(std::pow(decelerationRate, seconds));
            Along(position, axis) += speed * dt;
        } else {
            speed = 0;
        }
        if (std::fabs(speed) < tuning.stopSpeed)
            speed = 0;
    }
    if (movementType == MovementType::Clamped) {
        // Fits the box after the whole step, so a fast flick can't carry the content past an end
        // even for one frame.
        const Vec2 moved { (position.x - before.x) * scale.x, (position.y - before.y) * scale.y };
        const Vec2 clamp = OffsetToFit(bounds, moved);
        position += Vec2 { clamp.x / scale.x, clamp.y / scale.y };
    }
    MoveContentTo(position);
}

void ScrollView::LateUpdate()
{
    Node* moving = content.getIfAlive();
    if (!moving)
        return;
    if (m_listenedHorizontal != horizontalScrollbar || m_listenedVertical != verticalScrollbar)
        ListenToScrollbars();
    // Must come before the bounds are read, or they would describe the content's old size.
    LayoutRebuilder::Rebuild(*moving);
    const double seconds = Time::Current().unscaledDeltaTime();
    const Bounds bounds = CurrentBounds();
    const Vec2 offset = OffsetToFit(bounds, {});
    const bool settled = offset == Vec2 {} && m_velocity == Vec2 {};
    if (!m_dragging && !settled && seconds > 0)
        Coast(bounds, seconds);
    if (m_dragging && inertia && seconds > 0 && m_hasPrevious) {
        const Vec2 moved = moving->rect().position - m_previousPosition;
        const Vec2 followed = moved * static_cast<float>(1.0 / seconds);
        // Ten units in 1/60 s is 600 units per second; at smoothing 10 the blend is 0.167, so a
        // velocity of 0 becomes 100. A finger held still pulls it back towards zero. The cap at 1
        // keeps frames over 0.1 s from overshooting the finger's speed.
        const float blend = std::min(1.0f, static_cast<float>(seconds) * tuning.velocitySmoothing);
        m_velocity = m_velocity + (followed - m_velocity) * blend;
    }
    const Bounds after = CurrentBounds();
    const Vec2 position = moving->rect().position;
    const bool changed = !m_hasPrevious || position != m_previousPosition
        || !(after.view == m_previousBounds.view) || !(after.content == m_previousBounds.content);
    if (!changed)
        return;
    // Remembered first: listeners may move the content again.
    m_hasPrevious = true;
    m_previousPosition = position;
    m_previousBounds = after;
    UpdateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollView::UpdateScrollbars()
{
    const Bounds bounds = CurrentBounds();
    if (Scrollbar* bar = horizontalScrollbar.getIfAlive()) {
        bar->SetSize(bounds.content.width() > 0 ? bounds.view.width() / bounds.content.width() : 1);
        // Set without notifying: the bar's listener would call SetNormalizedAlong with the clamped
        // value and so cancel an elastic overshoot.
        bar->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* bar = verticalScrollbar.getIfAlive()) {
        bar->SetSize(bounds.content.height() > 0 ? bounds.view.height() / bounds.content.height() : 1);
        bar->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void ScrollView::ListenToScrollbars()
{
    const Handle<ScrollView> self(*this);
    auto listen = [&](Handle<Scrollbar>& listened, const Handle<Scrollbar>& wanted, int axis) {
        // Runs again whenever a scrollbar field changes; without this test the bar that stayed the
        // same would gain a second listener.
        if (listened == wanted)
            return;
        listened = wanted;
        if (Scrollbar* bar = wanted.getIfAlive())
            bar->onValueChanged.Add([self, axis](float value) { self->SetNormalizedAlong(axis, value); });
    };
    listen(m_listenedHorizontal, horizontalScrollbar, 0);
    listen(m_listenedVertical, verticalScrollbar, 1);
}

} // namespace engine
