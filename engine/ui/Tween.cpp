/*
 * Turns each kind of tween into a function from eased progress to a value and hands it to the
 * Tweener on the host node. Move, Scale, Fade and the scroll tweens read the start value and call
 * Value, which builds the interpolation; Run then either finishes at once or queues it. The
 * TweenRef returned pairs the Tweener with the id it gave out.
 */
#include "engine/ui/Tween.h"

#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

Tweener& TweenerOf(Node& node)
{
    if (auto* existing = node.GetComponent<Tweener>())
        return *existing;
    return node.AddComponent<Tweener>();
}

TweenRef Run(Node& host, double seconds, Ease ease, Tweener::Apply apply, std::function<void()> onComplete)
{
    // No Tweener is added here, and the completion runs before the caller receives its reference,
    // which is empty.
    if (seconds <= 0) {
        apply(1.0f);
        if (onComplete)
            onComplete();
        return {};
    }
    Tweener& tweener = TweenerOf(host);
    return { tweener, tweener.Add(seconds, ease, std::move(apply), std::move(onComplete)) };
}

} // namespace

bool TweenRef::active() const
{
    // A host that is gone counts as not running, as does an id that has finished.
    const Tweener* host = m_host.getIfAlive();
    return host && host->IsRunning(m_id);
}

void TweenRef::Kill()
{
    if (Tweener* host = m_host.getIfAlive())
        host->Kill(m_id);
    // Dropping the host makes a second Kill do nothing.
    m_host.reset();
}

TweenRef Tween::Value(Node& host, float from, float to, double seconds, Ease ease,
    std::function<void(float)> apply, std::function<void()> onComplete)
{
    // Captures by copy, since the function outlives this call. From 10 to 30 at progress 0.25 it
    // applies 10 + 20 x 0.25 = 15.
    return Run(
        host, seconds, ease, [=](float t) { apply(from + (to - from) * t); }, std::move(onComplete));
}

TweenRef Tween::Value(Node& host, Vec2 from, Vec2 to, double seconds, Ease ease,
    std::function<void(Vec2)> apply, std::function<void()> onComplete)
{
    return Run(
        host, seconds, ease, [=](float t) { apply(from + (to - from) * t); }, std::move(onComplete));
}

TweenRef Tween::Move(Node& node, Vec2 to, double seconds, Ease ease, std::function<void()> onComplete)
{
    const Handle<Node> target(node);
    // The start position is read once, here. Each step assigns the whole position, so a change
    // made elsewhere meanwhile is overwritten.
    return Value(
        node, node.rect().position, to, seconds, ease, [target](Vec2 v) { target->rect().position = v; },
        std::move(onComplete));
}

TweenRef Tween::Scale(Node& node, Vec2 to, double seconds, Ease ease, std::function<void()> onComplete)
{
    const Handle<Node> target(node);
    return Value(
        node, node.rect().scale, to, seconds, ease, [target](Vec2 v) { target->rect().scale = v; },
        std::move(onComplete));
}

TweenRef Tween::Fade(
    CanvasGroup& group, float to, double seconds, Ease ease, std::function<void()> onComplete)
{
    const Handle<CanvasGroup> target(group);
    // Runs on the group's node, so KillAll on that node stops the fade too.
    return Value(
        group.node(), group.alpha, to, seconds, ease, [target](float v) { target->alpha = v; },
        std::move(onComplete));
}

TweenRef Tween::Scroll(ScrollView& view, Vec2 to, double seconds, Ease ease, std::function<void()> onComplete)
{
    const Handle<ScrollView> target(view);
    return Value(
        view.node(), view.normalizedPosition(), to, seconds, ease,
        [target](Vec2 v) { target->SetNormalizedPosition(v); }, std::move(onComplete));
}

TweenRef Tween::ScrollHorizontal(
    ScrollView& view, float to, double seconds, Ease ease, std::function<void()> onComplete)
{
    const Handle<ScrollView> target(view);
    return Value(
        view.node(), view.horizontalNormalizedPosition(), to, seconds, ease,
        [target](float v) { target->SetHorizontalNormalizedPosition(v); }, std::move(onComplete));
}

TweenRef Tween::ScrollVertical(
    ScrollView& view, float to, double seconds, Ease ease, std::function<void()> onComplete)
{
    const Handle<ScrollView> target(view);
    return Value(
        view.node(), view.verticalNormalizedPosition(), to, seconds, ease,
        [target](float v) { target->SetVerticalNormalizedPosition(v); }, std::move(onComplete));
}

void Tween::KillAll(Node& node)
{
    // Looks the component up without TweenerOf, so a node that has no Tweener does not gain one.
    if (auto* tweener = node.GetComponent<Tweener>())
        tweener->KillAll();
}

} // namespace engine
