/*
 * Holds recent log lines in a bounded queue and hands out copies, all under one mutex.
 */
#include "platform/DevLogConsole.h"

namespace platform {

DevLogConsole::DevLogConsole(std::size_t capacity)
    : m_capacity(capacity)
{
}

void DevLogConsole::Write(engine::LogLevel level, std::string_view text)
{
    std::lock_guard lock(m_mutex);
    ++m_writtenCount;
    // Without this return a zero capacity would equal the empty queue's size and pop_front would
    // run on nothing.
    if (m_capacity == 0)
        return;
    if (m_lines.size() == m_capacity)
        m_lines.pop_front();
    m_lines.push_back({ level, std::string(text) });
}

std::vector<DevLogLine> DevLogConsole::Lines() const
{
    std::lock_guard lock(m_mutex);
    return { m_lines.begin(), m_lines.end() };
}

std::uint64_t DevLogConsole::writtenCount() const
{
    std::lock_guard lock(m_mutex);
    return m_writtenCount;
}

void DevLogConsole::Clear()
{
    std::lock_guard lock(m_mutex);
    // The written count is kept, so it never goes backwards.
    m_lines.clear();
}

} // namespace platform
