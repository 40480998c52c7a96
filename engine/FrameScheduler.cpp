#include "engine/FrameScheduler.h"

#include <utility>

namespace engine {

void FrameScheduler::WaitFrames(std::shared_ptr<Wakeup> wakeup, std::int64_t registeredFrame, DueTest due)
{
    m_frameWaits.push_back({ std::move(wakeup), registeredFrame, std::move(due) });
}

void FrameScheduler::WaitEndOfFrame(std::shared_ptr<Wakeup> wakeup)
{
    m_endOfFrameWaits.push_back(std::move(wakeup));
}

void FrameScheduler::ResumeDueFrameWaits(std::int64_t currentFrame)
{
    auto batch = std::exchange(m_frameWaits, {});
    for (auto& wait : batch) {
        if (!wait.wakeup->handle)
            continue;
        // The due test may run code of the waiting frame (a WaitUntil
        // predicate), which is only valid while that frame still waits.
        if (wait.registeredFrame < currentFrame && wait.due())
            Resume(wait.wakeup);
        else
            m_frameWaits.push_back(std::move(wait));
    }
}

void FrameScheduler::ResumeEndOfFrameWaits()
{
    auto batch = std::exchange(m_endOfFrameWaits, {});
    for (auto& wakeup : batch)
        Resume(wakeup);
}

void FrameScheduler::Clear()
{
    m_frameWaits.clear();
    m_endOfFrameWaits.clear();
}

} // namespace engine
