#pragma once

#include "engine/Handle.h"
#include "engine/Vec2.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Tweener.h"

#include <cstdint>
#include <functional>

namespace engine {

class CanvasGroup;
class Node;
class ScrollView;

// A running tween; empty once it has finished or been killed.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(Tweener& host, std::uint64_t id)
        : m_host(host)
        , m_id(id)
    {
    }

    bool active() const;
    // Stops it where it is; its completion does not run.
    void Kill();

private:
    Handle<Tweener> m_host;
    std::uint64_t m_id { 0 };
};

// Tweens of the values screens animate. Each starts from the value as it is
// now and runs on the node it moves (see Tweener); a duration of 0 or less
// sets the end value at once. `onComplete` runs after the last step.
class Tween {
public:
    static TweenRef Move(
        Node& node, Vec2 to, double seconds, Ease ease, std::function<void()> onComplete = {});
    static TweenRef Scale(
        Node& node, Vec2 to, double seconds, Ease ease, std::function<void()> onComplete = {});
    static TweenRef Fade(
        CanvasGroup& group, float to, double seconds, Ease ease, std::function<void()> onComplete = {});
    // A scroll view's normalised position (both axes, or one).
    static TweenRef Scroll(
        ScrollView& view, Vec2 to, double seconds, Ease ease, std::function<void()> onComplete = {});
    static TweenRef ScrollHorizontal(
        ScrollView& view, float to, double seconds, Ease ease, std::function<void()> onComplete = {});
    static TweenRef ScrollVertical(
        ScrollView& view, float to, double seconds, Ease ease, std::function<void()> onComplete = {});
    // Any value: `apply` gets from + (to - from) x eased progress.
    static TweenRef Value(Node& host, float from, float to, double seconds, Ease ease,
        std::function<void(float)> apply, std::function<void()> onComplete = {});
    static TweenRef Value(Node& host, Vec2 from, Vec2 to, double seconds, Ease ease,
        std::function<void(Vec2)> apply, std::function<void()> onComplete = {});

    // Kills every tween running on the node.
    static void KillAll(Node& node);
};

} // namespace engine
