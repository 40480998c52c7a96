/*
 * Stores log lines without a limit, markup included, and searches or copies them under one mutex,
 * so checks can run while other threads log.
 */
#include "platform/DevLogRecorder.h"

#include <algorithm>

namespace platform {

void DevLogRecorder::Write(engine::LogLevel level, std::string_view text)
{
    std::lock_guard lock(m_mutex);
    m_lines.push_back({ level, std::string(text) });
}

std::vector<DevLogLine> DevLogRecorder::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool DevLogRecorder::Contains(engine::LogLevel level, std::string_view fragment) const
{
    std::lock_guard lock(m_mutex);
    // Level and fragment must match on the same line. Case counts, and an empty fragment matches
    // any line of that level.
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const DevLogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

void DevLogRecorder::Clear()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace platform
