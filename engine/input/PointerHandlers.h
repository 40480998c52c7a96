#pragma once

#include "engine/input/PointerEvent.h"

namespace engine {

// What a component implements to hear the pointer. The input router sends
// each kind of event to the nearest node, from the one hit upwards, that has
// an active and enabled component handling it, and to every such component
// on that node.

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// Reaches the node that took the pointer down, wherever the pointer is
// released (or when a drag begins elsewhere).
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// A press and a release on the same handler, with no drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// Sent at the press to the node that would take a drag from there.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEvent& event) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

// The node that takes drags is the nearest one with a DragHandler.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

} // namespace engine
