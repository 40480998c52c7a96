/*
 * Each pointer id owns a gesture record from press until release or cancel, and the nodes for
 * press, click and drag are chosen once, at the press. Later events go to those remembered nodes
 * through handles, so a node destroyed meanwhile is skipped; only a click tests again what lies
 * under the pointer. Handlers run inside these calls, so the record leaves the table before the
 * closing events are sent. Text and keys take a separate path, through the focused field.
 */
#include "engine/input/InputRouter.h"

#include "engine/Engine.h"
#include "engine/input/EventDispatch.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/Raycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

InputRouter* currentRouter = nullptr;

float Distance(Vec2 a, Vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

Node* HitAt(Vec2 position)
{
    // Positions are read from layout: bring it up to date first.
    LayoutRebuilder::RebuildAll();
    return Raycaster::Raycast(position);
}

} // namespace

InputRouter::InputRouter(InputConfig config)
    : m_config(config)
{
    // Checked before the assignment: a constructor that throws runs no destructor, so a refused
    // second router leaves the first one registered.
    if (currentRouter)
        throw std::logic_error("an input router already exists; only one may exist at a time");
    currentRouter = this;
}

InputRouter::~InputRouter()
{
    currentRouter = nullptr;
}

InputRouter& InputRouter::Current()
{
    if (!currentRouter)
        throw std::logic_error("no input router exists");
    return *currentRouter;
}

InputRouter* InputRouter::TryCurrent()
{
    return currentRouter;
}

std::int64_t InputRouter::CurrentFrame()
{
    Engine* engine = Engine::TryCurrent();
    // Without an engine the frame counts as 0, so a back press made then is meant for frame 1.
    return engine ? engine->time().frameCount() : 0;
}

// The delta is measured from the gesture's lastPosition, so callers build the event before they
// move lastPosition on.
PointerEvent InputRouter::EventFor(const Gesture& gesture, Vec2 position, int pointerId) const
{
    return { position, gesture.pressPosition, position - gesture.lastPosition, pointerId, gesture.dragging };
}

void InputRouter::PointerDown(Vec2 position, int pointerId)
{
    // A second down without an up closes the old gesture first, so its press node still gets a
    // pointer up and its drag an end.
    if (m_pointers.contains(pointerId))
        PointerCancel(pointerId);
    Node* hit = HitAt(position);
    Gesture gesture;
    gesture.pressPosition = gesture.lastPosition = position;
    const PointerEvent event = EventFor(gesture, position, pointerId);

    Node* pressNode = EventDispatch::FindHandlerUp<PointerDownHandler>(hit);
    Node* clickNode = EventDispatch::FindHandlerUp<PointerClickHandler>(hit);
    // Pressing anything but the focused field ends its edit, and does so before the new press
    // handler runs.
    if (InputField* field = focused(); field && &field->node() != pressNode)
        Focus(nullptr);
    if (pressNode)
        EventDispatch::Execute<PointerDownHandler>(*pressNode, [&](auto& h) { h.OnPointerDown(event); });
    // With no down handler under the pointer, the click node stands in as the press and is the one
    // sent the pointer up.
    gesture.press = pressNode ? pressNode : clickNode;
    gesture.click = clickNode;
    gesture.drag = EventDispatch::FindHandlerUp<DragHandler>(hit);
    if (Node* dragNode = gesture.drag.getIfAlive())
        EventDispatch::Execute<InitializePotentialDragHandler>(
            *dragNode, [&](auto& h) { h.OnInitializePotentialDrag(event); });
    // Stored last, so isPressed is still false for this pointer while the press handlers run.
    m_pointers[pointerId] = gesture;
}

void InputRouter::BeginDrag(Gesture& gesture, Vec2 position, int pointerId)
{
    // Set before the event is built, so the pointer up and the begin drag both report dragging.
    gesture.dragging = true;
    gesture.eligibleForClick = false;
    PointerEvent event = EventFor(gesture, position, pointerId);
    // A node that takes both press and drag keeps its press until release. Any other press node
    // gets its pointer up here, and the reset keeps PointerUp from sending a second one.
    if (gesture.press.alive() && !(gesture.press == gesture.drag)) {
        EventDispatch::Execute<PointerUpHandler>(gesture.press.get(), [&](auto& h) { h.OnPointerUp(event); });
        gesture.press.reset();
    }
    event.delta = position - gesture.pressPosition;
    if (Node* dragNode = gesture.drag.getIfAlive())
        EventDispatch::Execute<BeginDragHandler>(*dragNode, [&](auto& h) { h.OnBeginDrag(event); });
}

void InputRouter::PointerMove(Vec2 position, int pointerId)
{
    auto found = m_pointers.find(pointerId);
    if (found == m_pointers.end())
        return;
    // A reference, because the drag flag, the cleared press and the last position must last until
    // the next event.
    Gesture& gesture = found->second;
    if (!gesture.dragging && gesture.drag.alive()
        && Distance(position, gesture.pressPosition) >= m_config.dragThreshold) {
        BeginDrag(gesture, position, pointerId);
        // The first drag carries the way to the threshold too, so a drag's
        // deltas add up to the finger's whole movement.
        gesture.lastPosition = gesture.pressPosition;
    }
    if (gesture.dragging) {
        // With a threshold of 10, a press at x 0 and moves to 6, 12 and 15 send nothing at 6, then
        // a begin drag and a drag of 12 each, then a drag of 3. The drags alone sum to 15.
        const PointerEvent event = EventFor(gesture, position, pointerId);
        if (Node* dragNode = gesture.drag.getIfAlive())
            EventDispatch::Execute<DragHandler>(*dragNode, [&](auto& h) { h.OnDrag(event); });
    }
    gesture.lastPosition = position;
}

void InputRouter::PointerUp(Vec2 position, int pointerId)
{
    auto found = m_pointers.find(pointerId);
    if (found == m_pointers.end())
        return;
    // Out of the table first: handlers may start a new gesture.
    Gesture gesture = found->second;
    m_pointers.erase(found);
    const PointerEvent event = EventFor(gesture, position, pointerId);
    if (Node* pressNode = gesture.press.getIfAlive())
        EventDispatch::Execute<PointerUpHandler>(*pressNode, [&](auto& h) { h.OnPointerUp(event); });
    if (Node* clickNode = gesture.click.getIfAlive(); clickNode && gesture.eligibleForClick) {
        // Tested after the pointer up, so what that handler changed counts. Handlers are compared,
        // not hit nodes: pressing one child of a button and releasing on another still clicks it.
        Node* releasedOn = EventDispatch::FindHandlerUp<PointerClickHandler>(HitAt(position));
        if (releasedOn == clickNode)
            EventDispatch::Execute<PointerClickHandler>(
                *clickNode, [&](auto& h) { h.OnPointerClick(event); });
    }
    if (Node* dragNode = gesture.drag.getIfAlive(); dragNode && gesture.dragging)
        EventDispatch::Execute<EndDragHandler>(*dragNode, [&](auto& h) { h.OnEndDrag(event); });
}

void InputRouter::PointerCancel(int pointerId)
{
    auto found = m_pointers.find(pointerId);
    if (found == m_pointers.end())
        return;
    Gesture gesture = found->second;
    m_pointers.erase(found);
    gesture.eligibleForClick = false;
    // A cancel brings no position of its own, so the last known one is used and the delta is zero.
    const PointerEvent event = EventFor(gesture, gesture.lastPosition, pointerId);
    if (Node* pressNode = gesture.press.getIfAlive())
        EventDispatch::Execute<PointerUpHandler>(*pressNode, [&](auto& h) { h.OnPointerUp(event); });
    if (Node* dragNode = gesture.drag.getIfAlive(); dragNode && gesture.dragging)
        EventDispatch::Execute<EndDragHandler>(*dragNode, [&](auto& h) { h.OnEndDrag(event); });
}

void InputRouter::TextInput(std::string_view utf8)
{
    if (InputField* field = focused())
        field->InsertText(utf8);
}

void InputRouter::KeyPress(Key key)
{
    if (key == Key::Back) {
        PressBack();
        return;
    }
    if (InputField* field = focused())
        field->HandleKey(key);
}

void InputRouter::PressBack()
{
    // Pressed between frames or during one, it is read by the next frame.
    m_backFrame = CurrentFrame() + 1;
}

bool InputRouter::backKeyDown() const
{
    // The match on one frame number makes the press expire by itself, with nothing to reset. The
    // start value of -1 means no press yet.
    return m_backFrame >= 0 && CurrentFrame() == m_backFrame;
}

void InputRouter::Focus(InputField* field)
{
    InputField* previous = focused();
    if (previous == field)
        return;
    // Changed before either callback, so a field that asks for the focus while losing it already
    // sees the new one.
    m_focused = field;
    if (previous)
        previous->OnFocusLost();
    if (field)
        field->OnFocusGained();
}

} // namespace engine
