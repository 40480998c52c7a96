/*
 * Prints each line at or above the current least level to its stream as plain text, flushing at
 * once so nothing waits in a buffer.
 */
#include "platform/DevLogStderrSink.h"

#include "platform/DevLogMarkup.h"

#include <iostream>

namespace platform {

DevLogStderrSink::DevLogStderrSink()
    : m_out(std::cerr)
{
}

DevLogStderrSink::DevLogStderrSink(std::ostream& out)
    : m_out(out)
{
}

void DevLogStderrSink::Write(engine::LogLevel level, std::string_view text)
{
    if (level < m_least.load())
        return;
    m_out << '[' << LevelName(level) << "] " << StripMarkup(text) << '\n';
    m_out.flush();
}

} // namespace platform
