/*
 * Turns gestures on nodes into pointer and text calls on the input router. Each gesture aimed at a
 * node first gets a visible point from TouchPoint, which throws before the pointer goes down if
 * there is none. Only Drag advances frames, through StepFrame; the other gestures leave that to
 * the caller.
 */
#include "engine/input/InputDriver.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scenes.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

InputDriver::InputDriver(InputRouter& router)
    : InputDriver(router, Config {})
{
}

InputDriver::InputDriver(InputRouter& router, Config config)
    : m_router(router)
    , m_config(std::move(config))
{
}

Node& InputDriver::Resolve(std::string_view path)
{
    Node* node = Scenes::Find(path);
    if (!node)
        throw std::runtime_error("no node at \"" + std::string(path) + "\"");
    if (!node->activeInHierarchy())
        throw std::runtime_error("\"" + std::string(path) + "\" is not shown");
    return *node;
}

Vec2 InputDriver::TouchPoint(const Node& node)
{
    if (!node.activeInHierarchy())
        throw std::runtime_error("\"" + node.path() + "\" is not shown");
    // Pending layout is applied first, since the rectangles read below depend on it.
    LayoutRebuilder::RebuildAll();
    Rect visible = WorldRect(node).Intersect(Screen::rect());
    // Starts at the parent, so a mask on the node itself does not clip it.
    for (const Node* up = node.parent(); up; up = up->parent())
        if (const auto* mask = up->GetComponent<RectMask>(); mask && mask->enabled())
            visible = visible.Intersect(WorldRect(*up));
    if (visible.width() <= 0 || visible.height() <= 0)
        throw std::runtime_error("\"" + node.path() + "\" is off screen");
    return visible.center();
}

void InputDriver::StepFrame()
{
    if (m_config.stepFrame)
        m_config.stepFrame(m_config.frameSeconds);
    else
        Engine::Current().Step(m_config.frameSeconds);
}

void InputDriver::Tap(Node& node)
{
    const Vec2 point = TouchPoint(node);
    m_router.PointerDown(point);
    m_router.PointerUp(point);
}

void InputDriver::Press(Node& node)
{
    m_pressedAt = TouchPoint(node);
    m_router.PointerDown(m_pressedAt);
}

void InputDriver::Release()
{
    // Without an earlier Press this is the point (0, 0).
    m_router.PointerUp(m_pressedAt);
}

void InputDriver::Release(Vec2 position)
{
    m_router.PointerUp(position);
}

void InputDriver::Drag(Node& node, float dx, float dy, double seconds)
{
    const Vec2 start = TouchPoint(node);
    // With the defaults, 0.25 seconds at 1/60 per frame gives 15 frames; a duration of 0 still
    // gives one.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / m_config.frameSeconds)));
    m_router.PointerDown(start);
    Vec2 at = start;
    for (int frame = 1; frame <= frames; ++frame) {
        const float done = static_cast<float>(frame) / static_cast<float>(frames);
        // Computed from the start rather than added up, so rounding errors don't build up and the
        // last move covers all of (dx, dy).
        at = start + Vec2 { dx, dy } * done;
        // The move comes before the step, so each frame runs with the pointer already at its new
        // place.
        m_router.PointerMove(at);
        StepFrame();
    }
    m_router.PointerUp(at);
}

void InputDriver::Type(Node& node, std::string_view text)
{
    // The tap comes first because TextInput names no target node.
    Tap(node);
    m_router.TextInput(text);
}

} // namespace engine
