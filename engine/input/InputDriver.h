#pragma once

#include "engine/Vec2.h"
#include "engine/input/InputRouter.h"
#include "engine/input/Key.h"

#include <functional>
#include <string_view>

namespace engine {

class Node;

// Plays a user's gestures into the input router for headless runs and
// tests, through the same routing as the window: a tap lands on whatever is
// on top at the node's centre (a fader over it takes it), a drag moves the
// pointer frame by frame while the engine runs. Nodes are given directly or
// by path from a scene root ("Search/home/listenButton").
class InputDriver {
public:
    struct Config {
        // One frame at the 60 frames per second the app runs at.
        double frameSeconds { 1.0 / 60.0 };
        // Runs one frame; by default the current engine's Step.
        std::function<void(double seconds)> stepFrame;
    };

    explicit InputDriver(InputRouter& router);
    InputDriver(InputRouter& router, Config config);

    // The node at `path`, active in the hierarchy; std::runtime_error if
    // there is none or it is hidden.
    static Node& Resolve(std::string_view path);
    // Where a finger would touch the node: the centre of the part of it that
    // is not clipped away. std::runtime_error when it is inactive or wholly
    // off screen.
    static Vec2 TouchPoint(const Node& node);

    // Down and up at once: no frame passes.
    void Tap(Node& node);
    void Tap(std::string_view path) { Tap(Resolve(path)); }
    void Press(Node& node);
    // Releases where the last Press went down.
    void Release();
    void Release(Vec2 position);
    // Presses at the node's centre and moves by (dx, dy), spread over the
    // frames that `seconds` lasts (at least one), running each of them, then
    // releases. Inertia goes on in the frames the caller runs afterwards.
    void Drag(Node& node, float dx, float dy, double seconds = 0.25);
    void Drag(std::string_view path, float dx, float dy, double seconds = 0.25)
    {
        Drag(Resolve(path), dx, dy, seconds);
    }
    // Taps the field to focus it, then types `text` into it.
    void Type(Node& node, std::string_view text);
    void Type(std::string_view path, std::string_view text) { Type(Resolve(path), text); }
    void Paste(std::string_view text) { m_router.TextInput(text); }
    void PressKey(Key key) { m_router.KeyPress(key); }
    void Back() { m_router.PressBack(); }

private:
    void StepFrame();

    InputRouter& m_router;
    Config m_config;
    Vec2 m_pressedAt {};
};

} // namespace engine
