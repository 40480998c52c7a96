#pragma once

#include "engine/Wakeup.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// The waits of routines and tasks that the frame loop resolves: per-frame
// waits (seconds, real time, next frame, a condition, Delay) are checked in
// the routine phase after Update; end-of-frame waits are released after the
// after-updates queue. A wait registered during a phase is looked at from
// the next such phase on, so no wait resumes in the frame that began it
// (end-of-frame waits excepted: those resume at the end of their own frame).
class FrameScheduler {
public:
    using DueTest = std::function<bool()>;

    void WaitFrames(std::shared_ptr<Wakeup> wakeup, std::int64_t registeredFrame, DueTest due);
    void WaitEndOfFrame(std::shared_ptr<Wakeup> wakeup);

    void ResumeDueFrameWaits(std::int64_t currentFrame);
    void ResumeEndOfFrameWaits();

    std::size_t pendingCount() const { return m_frameWaits.size() + m_endOfFrameWaits.size(); }
    void Clear();

private:
    struct FrameWait {
        std::shared_ptr<Wakeup> wakeup;
        std::int64_t registeredFrame { 0 };
        DueTest due;
    };

    std::vector<FrameWait> m_frameWaits;
    std::vector<std::shared_ptr<Wakeup>> m_endOfFrameWaits;
};

} // namespace engine
