/*
 * Keeps delayed calls in an unsorted list of due times; none runs unless the owner polls RunDue.
 */
#include "app/ui/popups/ScheduledCalls.h"

#include "engine/Engine.h"

#include <algorithm>

namespace quorin {

void ScheduledCalls::Schedule(double seconds, std::function<void()> call)
{
    const engine::Engine& engine = engine::Engine::Current();
    // Taking the tolerance off shifts the due time: 2 seconds asked at time 10 gives 12 less the
    // tolerance.
    const double due = engine.time().time() + seconds - engine.config().waitToleranceSeconds;
    m_calls.push_back({ due, std::move(call) });
}

void ScheduledCalls::RunDue()
{
    const double now = engine::Engine::Current().time().time();
    // The list is searched afresh each round, because a call may add or cancel entries and
    // invalidate iterators.
    for (;;) {
        const auto earliest = std::min_element(
            m_calls.begin(), m_calls.end(), [](const Call& a, const Call& b) { return a.due < b.due; });
        if (earliest == m_calls.end() || earliest->due > now)
            return;
        // Out of the list before it runs: the call may cancel the others.
        std::function<void()> run = std::move(earliest->run);
        m_calls.erase(earliest);
        run();
    }
}

} // namespace quorin
