#pragma once

#include "engine/input/InputRouter.h"
#include "platform/render/CanvasView.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace platform {

// What the window's events mean for the input router: window points become
// canvas points (through the letterboxed view), fingers become pointers of
// their own, Escape and the system back button become the back key.
class WindowInput {
public:
    // The keys the window passes on.
    enum class WindowKey { Escape, SystemBack, Backspace, Delete, Left, Right, Home, End, Return };

    explicit WindowInput(engine::InputRouter& router)
        : m_router(router)
    {
    }

    // `pixelsPerPoint`: drawing pixels per window point (2 on a high-density
    // screen), since the mouse speaks in points and the view in pixels.
    void SetView(const CanvasView& view, float pixelsPerPoint);
    engine::Vec2 ToCanvas(engine::Vec2 windowPoint) const;

    void MouseDown(engine::Vec2 windowPoint);
    void MouseMove(engine::Vec2 windowPoint);
    void MouseUp(engine::Vec2 windowPoint);
    // Touch positions arrive as fractions of the window (0..1).
    void FingerDown(std::int64_t finger, engine::Vec2 fraction, engine::Vec2 windowPoints);
    void FingerMove(std::int64_t finger, engine::Vec2 fraction, engine::Vec2 windowPoints);
    void FingerUp(std::int64_t finger, engine::Vec2 fraction, engine::Vec2 windowPoints);
    void Text(std::string_view utf8) { m_router.TextInput(utf8); }
    void KeyDown(WindowKey key);
    // The pointer left for good (the window lost focus mid-gesture).
    void CancelAll();

private:
    static constexpr int mousePointer = 0;

    int PointerFor(std::int64_t finger);

    engine::InputRouter& m_router;
    CanvasView m_view {};
    float m_pixelsPerPoint { 1 };
    std::map<std::int64_t, int> m_fingers;
    int m_lastPointer { mousePointer };
};

} // namespace platform
