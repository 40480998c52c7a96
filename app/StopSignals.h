#pragma once

#include <csignal>

namespace quorin {

// While it lives, SIGINT and SIGTERM do not kill the process: they ask the
// frame loop to stop, so the app ends its frame and exits cleanly. The
// handlers that were there before come back when it goes.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();

    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool requested() const;
    void Reset();

private:
    struct sigaction m_previousInterrupt { };
    struct sigaction m_previousTerminate { };
};

} // namespace quorin
