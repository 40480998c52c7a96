/*
 * Translates window events into calls on the input router. Positions are scaled from points to
 * pixels and then mapped through the view, so SetView has to run again whenever the view or the
 * pixel density changes. The mouse keeps one fixed pointer number, while fingers get theirs from a
 * map that lives from finger down to finger up or CancelAll.
 */
#include "platform/render/WindowInput.h"

namespace platform {

void WindowInput::SetView(const CanvasView& view, float pixelsPerPoint)
{
    m_view = view;
    // A density of zero or less would collapse or mirror positions, so it counts as 1.
    m_pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}

engine::Vec2 WindowInput::ToCanvas(engine::Vec2 windowPoint) const
{
    // At 2 pixels per point, window point (100, 50) enters the view as pixel (200, 100).
    return m_view.ToCanvas(windowPoint * m_pixelsPerPoint);
}

void WindowInput::MouseDown(engine::Vec2 windowPoint)
{
    m_router.PointerDown(ToCanvas(windowPoint), mousePointer);
}

void WindowInput::MouseMove(engine::Vec2 windowPoint)
{
    m_router.PointerMove(ToCanvas(windowPoint), mousePointer);
}

void WindowInput::MouseUp(engine::Vec2 windowPoint)
{
    m_router.PointerUp(ToCanvas(windowPoint), mousePointer);
}

// Numbers start at 1, above the mouse's 0, and are not reused: a finger that lifts and returns
// gets a new one.
int WindowInput::PointerFor(std::int64_t finger)
{
    if (auto found = m_fingers.find(finger); found != m_fingers.end())
        return found->second;
    const int pointer = ++m_lastPointer;
    m_fingers[finger] = pointer;
    return pointer;
}

void WindowInput::FingerDown(std::int64_t finger, engine::Vec2 fraction, engine::Vec2 windowPoints)
{
    m_router.PointerDown(
        ToCanvas({ fraction.x * windowPoints.x, fraction.y * windowPoints.y }), PointerFor(finger));
}

void WindowInput::FingerMove(std::int64_t finger, engine::Vec2 fraction, engine::Vec2 windowPoints)
{
    // Without this check PointerFor would invent a pointer that was never pressed.
    if (!m_fingers.contains(finger))
        return;
    m_router.PointerMove(
        ToCanvas({ fraction.x * windowPoints.x, fraction.y * windowPoints.y }), PointerFor(finger));
}

void WindowInput::FingerUp(std::int64_t finger, engine::Vec2 fraction, engine::Vec2 windowPoints)
{
    auto found = m_fingers.find(finger);
    if (found == m_fingers.end())
        return;
    // Copied first, because erase invalidates the iterator.
    const int pointer = found->second;
    m_fingers.erase(found);
    m_router.PointerUp(ToCanvas({ fraction.x * windowPoints.x, fraction.y * windowPoints.y }), pointer);
}

void WindowInput::KeyDown(WindowKey key)
{
    using engine::Key;
    // There is no default, so a new WindowKey does nothing until it gets a case.
    switch (key) {
    case WindowKey::Escape:
    case WindowKey::SystemBack:
        m_router.PressBack();
        return;
    case WindowKey::Backspace:
        m_router.KeyPress(Key::Backspace);
        return;
    case WindowKey::Delete:
        m_router.KeyPress(Key::Delete);
        return;
    case WindowKey::Left:
        m_router.KeyPress(Key::Left);
        return;
    case WindowKey::Right:
        m_router.KeyPress(Key::Right);
        return;
    case WindowKey::Home:
        m_router.KeyPress(Key::Home);
        return;
    case WindowKey::End:
        m_router.KeyPress(Key::End);
        return;
    case WindowKey::Return:
        m_router.KeyPress(Key::Return);
        return;
    }
}

void WindowInput::CancelAll()
{
    m_router.PointerCancel(mousePointer);
    for (const auto& [finger, pointer] : m_fingers)
        m_router.PointerCancel(pointer);
    // Later moves and lifts of these fingers are ignored until they go down again.
    m_fingers.clear();
}

} // namespace platform
