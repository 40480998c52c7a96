#pragma once

#include "platform/DevLogSink.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace platform {

// The in-app console's memory: the latest lines, markup kept so the console
// can show it. The developer screen reads it on the main thread while other
// threads may be logging.
class DevLogConsole final : public DevLogSink {
public:
    // Enough to scroll back through a whole start-up and a recognition.
    static constexpr std::size_t defaultCapacity = 1000;

    explicit DevLogConsole(std::size_t capacity = defaultCapacity);

    void Write(engine::LogLevel level, std::string_view text) override;

    // Oldest first.
    std::vector<DevLogLine> Lines() const;
    // Lines written since the console was made, dropped ones included: a
    // viewer redraws when it changes.
    std::uint64_t writtenCount() const;
    std::size_t capacity() const { return m_capacity; }
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::size_t m_capacity { defaultCapacity };
    std::deque<DevLogLine> m_lines;
    std::uint64_t m_writtenCount { 0 };
};

} // namespace platform
