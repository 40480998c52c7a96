#pragma once

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/input/InputConfig.h"
#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/InputField.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace engine {

// Turns raw pointer, text and key input into the UI's events. The window
// and the headless driver both feed it, between frames, in canvas units:
//   down  -> pointer down on the nearest handler above the hit node, and a
//            potential drag on the nearest drag handler
//   move  -> past the drag threshold, begin drag (the press gets its
//            pointer up and loses its click), then drag on every move; the
//            drags' deltas add up to the whole movement since the press
//   up    -> pointer up on the press, click when released on the same
//            click handler without a drag, end drag
// Typed text and editing keys go to the focused input field; the back key
// is read by the frame after it was pressed (backKeyDown).
//
// One router at a time, like the engine; while it lives, Current() is it.
class InputRouter {
public:
    explicit InputRouter(InputConfig config = {});
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    static InputRouter& Current();
    static InputRouter* TryCurrent();

    void PointerDown(Vec2 position, int pointerId = 0);
    void PointerMove(Vec2 position, int pointerId = 0);
    void PointerUp(Vec2 position, int pointerId = 0);
    // Drops a gesture without a click (the window lost the pointer).
    void PointerCancel(int pointerId = 0);
    bool isPressed(int pointerId = 0) const { return m_pointers.contains(pointerId); }

    void TextInput(std::string_view utf8);
    void KeyPress(Key key);

    void PressBack();
    // True during the one frame after the back key was pressed.
    bool backKeyDown() const;

    InputField* focused() const { return m_focused.getIfAlive(); }
    // Focuses `field` (nullptr: none); the field that loses focus ends its edit.
    void Focus(InputField* field);

    const InputConfig& config() const { return m_config; }

private:
    struct Gesture {
        Vec2 pressPosition {};
        Vec2 lastPosition {};
        Handle<Node> press;
        Handle<Node> click;
        Handle<Node> drag;
        bool dragging { false };
        bool eligibleForClick { true };
    };

    PointerEvent EventFor(const Gesture& gesture, Vec2 position, int pointerId) const;
    void BeginDrag(Gesture& gesture, Vec2 position, int pointerId);
    static std::int64_t CurrentFrame();

    InputConfig m_config;
    std::map<int, Gesture> m_pointers;
    Handle<InputField> m_focused;
    std::int64_t m_backFrame { -1 };
};

} // namespace engine
