/*
 * Passes log lines to the registered sinks in the order they were added. Direct writes and the
 * engine's callback meet in WriteTo, which holds the list's mutex for the whole pass.
 */
#include "platform/DevLog.h"

namespace platform {

DevLog::~DevLog()
{
    // A log that was never installed leaves the engine's current sink alone.
    if (m_installed)
        engine::SetLogSink(nullptr);
}

void DevLog::AddSink(std::shared_ptr<DevLogSink> sink)
{
    std::lock_guard lock(m_sinks->mutex);
    m_sinks->list.push_back(std::move(sink));
}

void DevLog::Write(engine::LogLevel level, std::string_view text)
{
    WriteTo(*m_sinks, level, text);
}

void DevLog::Install()
{
    engine::SetLogSink(
        [sinks = m_sinks](engine::LogLevel level, std::string_view text) { WriteTo(*sinks, level, text); });
    m_installed = true;
}

void DevLog::WriteTo(Sinks& sinks, engine::LogLevel level, std::string_view text)
{
    std::lock_guard lock(sinks.mutex);
    for (const auto& sink : sinks.list)
        sink->Write(level, text);
}

} // namespace platform
