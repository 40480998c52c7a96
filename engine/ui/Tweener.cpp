/*
 * Holds the running tweens in a list that Update advances by the frame time. Killing only marks an
 * entry; marked entries are erased after the loop, so indexes stay valid while callbacks add or
 * kill tweens.
 */
#include "engine/ui/Tweener.h"

#include "engine/Engine.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {

std::uint64_t Tweener::Add(double seconds, Ease ease, Apply apply, std::function<void()> onComplete)
{
    // Ids start at 1, so the 0 of an empty TweenRef matches no tween.
    m_running.push_back({ ++m_lastId, 0, seconds, ease, std::move(apply), std::move(onComplete), false });
    return m_lastId;
}

void Tweener::Kill(std::uint64_t id)
{
    for (Running& tween : m_running)
        if (tween.id == id)
            tween.killed = true;
}

void Tweener::KillAll()
{
    for (Running& tween : m_running)
        tween.killed = true;
}

bool Tweener::IsRunning(std::uint64_t id) const
{
    return std::any_of(m_running.begin(), m_running.end(),
        [id](const Running& tween) { return tween.id == id && !tween.killed; });
}

std::size_t Tweener::runningCount() const
{
    // Killed entries can still be in the list until the next Update ends, so its size would count
    // too many.
    return static_cast<std::size_t>(std::count_if(
        m_running.begin(), m_running.end(), [](const Running& tween) { return !tween.killed; }));
}

void Tweener::Update()
{
    const double delta = Time::Current().deltaTime();
    const double tolerance = Engine::Current().config().waitToleranceSeconds;
    // Tweens added while these run (by a completion) start next frame.
    const std::size_t count = m_running.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_running[i].killed)
            continue;
        m_running[i].elapsed += delta;
        // Frame times are sums of doubles: 30 frames of 1/60 s end a 0.5 s tween.
        const bool finished = m_running[i].elapsed + tolerance >= m_running[i].seconds;
        const double fraction = finished ? 1.0 : m_running[i].elapsed / m_running[i].seconds;
        // Copies: applying may add tweens and move the list.
        const Apply apply = m_running[i].apply;
        apply(Evaluate(m_running[i].ease, static_cast<float>(std::min(fraction, 1.0))));
        // The flag is read again because apply may have killed this tween, and then its completion
        // must not run.
        if (finished && !m_running[i].killed) {
            // Marked before the completion runs, which therefore already sees this tween as no
            // longer running.
            m_running[i].killed = true;
            if (auto onComplete = m_running[i].onComplete)
                onComplete();
        }
    }
    std::erase_if(m_running, [](const Running& tween) { return tween.killed; });
}

} // namespace engine
