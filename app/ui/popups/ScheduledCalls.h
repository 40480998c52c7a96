#pragma once

#include <functional>
#include <vector>

namespace quorin {

// The calls a pop-up schedules for later on the engine's scaled clock (its
// own hide, seconds after it shows). Its owner runs the due ones from its
// Update; cancelling takes away every pending call at once, even the ones
// due in the same frame, as a hide that cancels the hides still pending.
class ScheduledCalls {
public:
    void Schedule(double seconds, std::function<void()> call);
    void CancelAll() { m_calls.clear(); }
    // Runs the calls whose time has come, the earliest first.
    void RunDue();

    std::size_t pending() const { return m_calls.size(); }

private:
    struct Call {
        double due { 0 };
        std::function<void()> run;
    };
    std::vector<Call> m_calls;
};

} // namespace quorin
