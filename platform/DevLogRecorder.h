#pragma once

#include "platform/DevLogSink.h"

#include <mutex>
#include <vector>

namespace platform {

// Keeps every line, for tests that check what was logged.
class DevLogRecorder final : public DevLogSink {
public:
    void Write(engine::LogLevel level, std::string_view text) override;

    std::vector<DevLogLine> lines() const;
    // Whether a line of `level` contains `fragment`.
    bool Contains(engine::LogLevel level, std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<DevLogLine> m_lines;
};

} // namespace platform
